/*
 * Subscribes a card's parts to its model, so that a change of a model value reaches the matching
 * text, image or active flag. Each subscription is tied to the owner object, which for the stage
 * list is the card itself.
 */
#include "battle/stageselect/StageItemView.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/FormatMod.h"

namespace {

// Every star at an index at or above the count shows the empty star.
void ShowStars(const StageItemViewBag& bag, int star) {
  // With a count of 2 just index 2 turns empty, and with 0 all three do. Stars below the count are
  // left with the sprite they have, which the card template set to the earned one.
  for (std::size_t i = 0; i < bag.ImgStars.size(); ++i)
    if (static_cast<int>(i) >= star)
      bag.ImgStars[i]->SetSprite(bag.UnstarSprite);
}

void ShowSelectable(const StageItemViewBag& bag, bool canSelect) {
  bag.ImgStageLock->SetActive(!canSelect);
  bag.StarsTfm->SetActive(canSelect);
}

}  // namespace

void StageItemView::Bind(StageItemModel& model, const StageItemViewBag& bag,
                         engine::GameObject& owner) {
  // Each handler holds its own copy of the bag, because the caller passes a temporary that is gone
  // once Bind returns.
  model.StagePrefsDto
      .Subscribe(
          [bag](const StagePrefsDto& stage) { bag.TxtName->SetText(FormatMod::StageName(stage)); })
      .AddTo(owner);
  model.Thumbnail
      .Subscribe([bag](const std::shared_ptr<engine::Sprite>& picture) {
        bag.ImgStage->SetSprite(picture);
      })
      .AddTo(owner);
  model.Gold.Subscribe([bag](int gold) { bag.TxtGold->SetText(FormatMod::Gold(gold)); })
      .AddTo(owner);
  model.Star.Subscribe([bag](int star) { ShowStars(bag, star); }).AddTo(owner);
  model.CanSelect.Subscribe([bag](bool canSelect) { ShowSelectable(bag, canSelect); }).AddTo(owner);
}
