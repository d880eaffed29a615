/*
 * Builds the dialog's node tree in code and hands its pieces to a BattleResultDialogCtl. The root
 * stays inactive while the nodes are created and the controller's pointers are filled; activating
 * it at the end lets the controller wake with everything wired and hide the backdrop. The helpers
 * each create one part of the panel and return the text, transform or button that the controller
 * later changes. Child order matters, since the controller finds the backdrop and the panel as
 * first children.
 */
#include "battle/result/BattleResultDialogLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "battle/result/BattleResultDialogCtl.h"
#include "battle/scene/BattleSceneArt.h"
#include "battle/stageselect/StageSelectArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/LKey.h"
#include "shell/ShellUi.h"
#include "shell/SoundClick.h"
#include "shell/TextTransGUI.h"

namespace {

// Below the scene's dialogs, so an error shows above the result.
constexpr int RESULT_SORTING_ORDER = 90;
// Offsets from the centre run to 580 sideways and 390 up or down; the parts below are placed
// against these limits.
constexpr engine::Vector2 PANEL_SIZE{1160.0f, 780.0f};
constexpr float PADDING = 40.0f;
constexpr float TITLE_HEIGHT = 140.0f;
constexpr float STAR_SIZE = 160.0f;
// Centre to centre, so 160-wide stars leave gaps of 40.
constexpr float STAR_SPACING = 200.0f;
constexpr float MIDDLE_STAR_LIFT = 30.0f;
constexpr int STAR_COUNT = 3;
// Four buttons and three gaps take 4 * 250 + 3 * 20 = 1060, just inside the 1080 left between the
// paddings. A wider or fifth button needs a wider panel.
constexpr engine::Vector2 BUTTON_SIZE{250.0f, 110.0f};
constexpr float BUTTON_SPACING = 20.0f;
constexpr float BUTTON_FONT_SIZE = 38.0f;
constexpr float BADGE_ANGLE = 8.0f;
constexpr float GOLD_ROW_WIDTH = 900.0f;
constexpr float GOLD_ROW_HEIGHT = 90.0f;
constexpr float GOLD_LABEL_WIDTH = 300.0f;
constexpr float GOLD_AMOUNT_WIDTH = 300.0f;
constexpr float COIN_SIZE = 72.0f;
constexpr float GOLD_GAP = 16.0f;

const engine::Color BACKDROP{0.0f, 0.0f, 0.0f, 0.6f};
const engine::Color GOLD{0.85f, 0.62f, 0.1f, 1.0f};
const engine::Color BLUE{0.24f, 0.46f, 0.78f, 1.0f};

using ShellUi::AddImage;
using ShellUi::AddLabel;

// A node of `size` centred `offset` away from its parent's centre.
engine::GameObject& Placed(engine::GameObject& parent, std::string name, engine::Vector2 size,
                           engine::Vector2 offset) {
  engine::RectTransform& node = engine::CreateUiNode(parent, std::move(name), size.x, size.y);
  node.SetAnchoredPosition(offset);
  return node.gameObject();
}

// The attached TextTransGUI is what SetTitle looks for when it swaps the key, so a text made here
// should be changed by key and not by plain text.
engine::Text& Localized(engine::GameObject& node, const char* key, float fontSize,
                        engine::Color color) {
  engine::Text& text = AddLabel(node, fontSize, color);
  node.AddComponent<TextTransGUI>(key);
  return text;
}

engine::Text& AddTitle(engine::GameObject& dialog) {
  engine::RectTransform& node = engine::CreateUiNode(dialog, "TxtTitle");
  // Anchored along the whole top edge, so the size delta's x is relative to the panel: 1160 - 80 =
  // 1080 wide. With the pivot at the top and y at -20, the title covers 20 to 160 below the edge.
  node.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  node.SetPivot({0.5f, 1.0f});
  node.SetSizeDelta({-2.0f * PADDING, TITLE_HEIGHT});
  node.SetAnchoredPosition({0.0f, -PADDING / 2.0f});
  // Victory is the default title; OpenWin leaves it alone and only OpenLose replaces it.
  engine::Text& title =
      Localized(node.gameObject(), LKey::RESULT_TITLE_VICTORY, 84.0f, ShellUi::INK);
  title.SetBold(true);
  return title;
}

// Three slots with an empty star each; the earned star inside starts at scale 0.
std::vector<engine::Transform*> AddStars(engine::GameObject& dialog) {
  engine::GameObject& row =
      Placed(dialog, "Stars", {STAR_SPACING * STAR_COUNT, STAR_SIZE}, {0.0f, 110.0f});
  std::vector<engine::Transform*> stars;
  for (int i = 0; i < STAR_COUNT; ++i) {
    // Centres the row on 0: for three stars x is -200, 0 and 200. The float division would keep an
    // even count centred too.
    const float x = (static_cast<float>(i) - (STAR_COUNT - 1) / 2.0f) * STAR_SPACING;
    // Integer division picks the middle slot, 3 / 2 = 1. Its top then reaches 110 + 30 + 80 = 220,
    // just under the title's lower edge at 230.
    const float lift = i == STAR_COUNT / 2 ? MIDDLE_STAR_LIFT : 0.0f;
    engine::GameObject& slot =
        Placed(row, "Star" + std::to_string(i), {STAR_SIZE, STAR_SIZE}, {x, lift});
    AddImage(slot, ShellUi::WHITE).SetSprite(StageSelectArt::Star(false));
    // A child of the slot, so scaling it leaves the empty star beneath at full size.
    engine::GameObject& star = ShellUi::Stretched(slot, "ImgStar");
    AddImage(star, ShellUi::WHITE).SetSprite(StageSelectArt::Star(true));
    star.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    // The order here is the order in which FillStars fills them, left to right.
    stars.push_back(&star.transform());
  }
  return stars;
}

// The reward's row: its label, a coin and the amount, centred on the coin.
engine::Text& AddGold(engine::GameObject& dialog) {
  engine::GameObject& gold =
      Placed(dialog, "Gold", {GOLD_ROW_WIDTH, GOLD_ROW_HEIGHT}, {0.0f, -20.0f});
  // The label's centre is at -(300 + 72) / 2 - 16 = -202, so its right edge at -52 lies 16 from
  // the coin's left edge at -36. The amount mirrors this on the right.
  engine::Text& label = Localized(Placed(gold, "TxtGoldLabel", {GOLD_LABEL_WIDTH, GOLD_ROW_HEIGHT},
                                         {-(GOLD_LABEL_WIDTH + COIN_SIZE) / 2.0f - GOLD_GAP, 0.0f}),
                                  LKey::RESULT_GOLD_LABEL, 44.0f, ShellUi::INK);
  // Right-aligned here and left-aligned for the amount, so both texts hug the coin whatever their
  // length.
  label.alignment = engine::TextAnchor::MiddleRight;
  AddImage(Placed(gold, "ImgCoin", {COIN_SIZE, COIN_SIZE}, {0.0f, 0.0f}), ShellUi::WHITE)
      .SetSprite(BattleSceneArt::Coin());
  engine::Text& text = AddLabel(Placed(gold, "TxtGold", {GOLD_AMOUNT_WIDTH, GOLD_ROW_HEIGHT},
                                       {(GOLD_AMOUNT_WIDTH + COIN_SIZE) / 2.0f + GOLD_GAP, 0.0f}),
                                64.0f, GOLD);
  text.alignment = engine::TextAnchor::MiddleLeft;
  text.SetBold(true);
  text.SetText("0");
  return text;
}

// Why the battle was lost, where a win shows its reward.
engine::Text& AddReason(engine::GameObject& dialog) {
  // Shares its place with the gold row, so only one of the two may be visible; OpenWin and
  // OpenLose see to that. It has no translation key, because OpenLose sets the finished message.
  engine::GameObject& node =
      Placed(dialog, "TxtReason", {PANEL_SIZE.x - 2.0f * PADDING, 90.0f}, {0.0f, -20.0f});
  engine::Text& text = AddLabel(node, 44.0f, ShellUi::RED);
  text.SetBold(true);
  node.SetActive(false);
  return text;
}

// A tilted red badge beside the stars, hidden until a new record.
engine::Transform& AddNewRecordBadge(engine::GameObject& dialog) {
  engine::GameObject& badge = Placed(dialog, "NewRecord", {300.0f, 80.0f}, {400.0f, 200.0f});
  AddImage(badge, ShellUi::RED, 20.0f);
  Localized(ShellUi::Stretched(badge, "TxtNewRecord"), LKey::RESULT_NEW_RECORD, 40.0f,
            ShellUi::WHITE)
      .SetBold(true);
  // The tilt is also the size of the wobble, which swings to the negated angle; at 0 the badge
  // would not move.
  badge.transform().SetLocalRotationZ(BADGE_ANGLE);
  badge.SetActive(false);
  return badge.transform();
}

engine::Text& AddWaitText(engine::GameObject& dialog) {
  // Active from the start and hidden only by the backdrop, so it shows as soon as the dialog opens
  // and stays until Complete.
  engine::GameObject& node =
      Placed(dialog, "TxtWaitForCompletion", {900.0f, 60.0f}, {0.0f, -110.0f});
  return Localized(node, LKey::RESULT_WAIT_FOR_COMPLETION, 36.0f, ShellUi::GREY);
}

engine::GameObject& AddButtonRow(engine::GameObject& dialog) {
  engine::RectTransform& node = engine::CreateUiNode(dialog, "Buttons");
  // Anchored along the bottom edge and raised by the padding, so the row keeps its distance from
  // the edge if the panel's height changes.
  node.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  node.SetPivot({0.5f, 0.0f});
  node.SetSizeDelta({-2.0f * PADDING, BUTTON_SIZE.y});
  node.SetAnchoredPosition({0.0f, PADDING});
  auto& row = node.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = BUTTON_SPACING;
  row.childAlignment = engine::TextAnchor::MiddleCenter;
  return node.gameObject();
}

// The click sound is a component type, chosen by the caller at compile time. ShellUi::AddButton
// hands the label back through its last argument, which is used right after the call.
template <class ClickSound>
engine::Button& AddButton(engine::GameObject& row, std::string name, const char* key,
                          engine::Color color) {
  engine::Text* label = nullptr;
  engine::Button& button =
      ShellUi::AddButton(row, std::move(name), "Txt", BUTTON_SIZE, color, BUTTON_FONT_SIZE, label);
  label->gameObject().AddComponent<TextTransGUI>(key);
  button.gameObject().AddComponent<ClickSound>();
  return button;
}

}  // namespace

// The dialog keeps a pointer to sceneTransitionManager and uses it on clicks, so the manager must
// live as long as the buttons can be pressed.
BattleResultDialogCtl& BuildBattleResultDialog(engine::Scene& scene,
                                               SceneTransitionManager& sceneTransitionManager,
                                               StageSettingSO stageSettingSO, std::string name) {
  engine::Canvas& canvas = engine::CreateCanvas(scene, std::move(name));
  canvas.SetSortingOrder(RESULT_SORTING_ORDER);
  engine::GameObject& root = canvas.gameObject();
  // Nothing wakes until every node is in place.
  root.SetActive(false);

  // Has to stay the root's first child, as Dialog has to stay the first child of this node; Awake
  // goes by position, not by name.
  engine::GameObject& background = ShellUi::Stretched(root, "Background");
  AddImage(background, BACKDROP);
  background.AddComponent<engine::Button>();  // swallows clicks on the battle behind
  engine::GameObject& dialog = Placed(background, "Dialog", PANEL_SIZE, {0.0f, 0.0f});
  AddImage(dialog, ShellUi::PAPER, 32.0f);

  auto& ctl = root.AddComponent<BattleResultDialogCtl>();
  ctl.sceneTransitionManager = &sceneTransitionManager;
  ctl.stageSettingSO = std::move(stageSettingSO);
  ctl.TxtTitle = &AddTitle(dialog);
  ctl.stars = AddStars(dialog);
  ctl.txtGold = &AddGold(dialog);
  // The text's parent is the Gold node, so a defeat hides label, coin and amount together.
  ctl.goldRow = ctl.txtGold->gameObject().parent();
  ctl.txtReason = &AddReason(dialog);
  ctl.NewRecordTfm = &AddNewRecordBadge(dialog);
  ctl.txtWaitForCompletion = &AddWaitText(dialog);
  engine::GameObject& row = AddButtonRow(dialog);
  ctl.btnStageSelect =
      &AddButton<SoundSelect>(row, "BtnStageSelect", LKey::BTN_STAGE_SELECT, ShellUi::GREY);
  ctl.btnNext = &AddButton<SoundSelect>(row, "BtnNext", LKey::BTN_NEXT_STAGE, ShellUi::GREEN);
  ctl.btnRetry = &AddButton<SoundSelect>(row, "BtnRetry", LKey::BTN_RETRY, BLUE);
  // Gets no listener here or in the controller; the scene adds the action.
  ctl.btnBackToHome =
      &AddButton<SoundCancel>(row, "BtnBackToHome", LKey::BTN_BACK_TO_HOME, ShellUi::RED);

  // Awake needs the buttons and the stage settings assigned above, so this must stay last.
  root.SetActive(true);
  return ctl;
}
