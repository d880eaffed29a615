/*
 * Lays out the stage card as a tree of named nodes, each placed by fractions of its parent, and
 * wraps that build function in a template that the stage list instantiates once per stage.
 * StageItemViewBag later finds the parts by the same names, so renaming a node here breaks that
 * lookup. The card is built with its stars filled, its lock in place and its name and gold texts
 * without a key, and StageItemView then sets what the stage calls for.
 */
#include "battle/stageselect/StageCardTemplate.h"

#include <string>

#include "battle/stageselect/StageSelectArt.h"
#include "battle/stageselect/StageSelectUi.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"

using engine::GameObject;
using engine::TextAnchor;
using StageSelectUi::Area;
using StageSelectUi::Label;
using StageSelectUi::Panel;

namespace {

constexpr engine::Color kCardColor{0.16f, 0.19f, 0.28f, 0.96f};
constexpr engine::Color kLockShade{0.0f, 0.0f, 0.0f, 0.62f};
constexpr float kStarSize = 56.0f;

// Every star starts with the earned picture, because ShowStars in the view swaps in the empty one
// and has no earned sprite of its own. The panel puts an Image on the "Stars" node itself, ahead
// of the star images, and StarImages relies on that when it drops the first image it finds.
void BuildStars(GameObject& padding) {
  engine::RectTransform& stars = Area(padding, "Stars", {0.3f, 0.8f}, {0.7f, 0.98f});
  Panel(stars, {0.0f, 0.0f, 0.0f, 0.35f}, 12.0f);
  auto& row = stars.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 8.0f;
  row.childAlignment = TextAnchor::MiddleCenter;
  // With control and expansion off, the stars keep their own size: three of 56 with two gaps of 8
  // take 184 units, centred in the row.
  row.childControlWidth = row.childControlHeight = false;
  row.childForceExpandWidth = row.childForceExpandHeight = false;
  auto earned = StageSelectArt::Star(true);
  for (int i = 1; i <= StageCardTemplate::STAR_COUNT; ++i) {
    engine::RectTransform& star =
        engine::CreateUiNode(stars.gameObject(), "Star" + std::to_string(i), kStarSize, kStarSize);
    auto& image = star.gameObject().AddComponent<engine::Image>();
    image.SetSprite(earned);
    image.SetRaycastTarget(false);
  }
}

// The shade spans the whole padding panel. Neither it nor the icon takes raycasts, so input over a
// locked card is not caught here.
void BuildLock(GameObject& padding) {
  engine::RectTransform& lock = Area(padding, "ImgStageLock", {0.0f, 0.0f}, {1.0f, 1.0f});
  Panel(lock, kLockShade, 14.0f).SetRaycastTarget(false);
  engine::RectTransform& icon = engine::CreateUiNode(lock.gameObject(), "Icon", 110.0f, 110.0f);
  auto& image = icon.gameObject().AddComponent<engine::Image>();
  image.SetSprite(StageSelectArt::Lock());
  image.SetRaycastTarget(false);
}

void BuildCard(GameObject& root) {
  root.AddComponent<engine::RectTransform>();
  engine::RectTransform& padding = Area(root, "Padding", {0.22f, 0.06f}, {0.78f, 0.94f});
  Panel(padding, kCardColor, 14.0f);
  GameObject& card = padding.gameObject();
  engine::RectTransform& thumbnail = Area(card, "ImgStage", {0.04f, 0.34f}, {0.96f, 0.96f});
  Panel(thumbnail, {1.0f, 1.0f, 1.0f, 1.0f}).SetRaycastTarget(false);
  BuildStars(card);
  Label(Area(card, "TxtName", {0.05f, 0.03f}, {0.42f, 0.32f}), 46.0f, StageSelectUi::kCream,
        TextAnchor::MiddleLeft)
      .SetBold(true);
  Label(Area(card, "TxtGoldLabel", {0.42f, 0.17f}, {0.96f, 0.32f}), 20.0f, StageSelectUi::kCream,
        TextAnchor::MiddleRight, "stage_first_clear_reward");
  Label(Area(card, "TxtGold", {0.42f, 0.02f}, {0.96f, 0.18f}), 30.0f, StageSelectUi::kGold,
        TextAnchor::MiddleRight);
  // Added last, after the parts it has to cover.
  BuildLock(card);
}

}  // namespace

std::shared_ptr<engine::Template> StageCardTemplate::Create() {
  return std::make_shared<engine::Template>("Prefabs/StageSelect/ItemStage", BuildCard);
}
