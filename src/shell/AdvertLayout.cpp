/*
 * Builds the advert as a fixed tree of UI nodes under a new canvas, then connects it to its
 * controller. BuildAdvertisement works from the canvas down, because a node is created under an
 * existing parent, and the two helpers add the texts and the close button. The controller sits on
 * the canvas object and not on the card, so hiding the card leaves the controller's own object
 * active.
 */
#include "shell/AdvertLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/AdvertisementCtl.h"

namespace {

constexpr int ADVERT_SORTING_ORDER = 200;
constexpr const char* TITLE = "Crystal Siege";
constexpr const char* MESSAGE = "Build. Launch. Break the Crystal!";
constexpr const char* CLOSE_LABEL = "×";
constexpr float PANEL_WIDTH = 1400.0f;
constexpr float PANEL_HEIGHT = 800.0f;
constexpr float CLOSE_SIZE = 110.0f;

const engine::Color BACKDROP{0.0f, 0.0f, 0.0f, 0.85f};
const engine::Color PANEL{0.16f, 0.22f, 0.42f, 1.0f};
const engine::Color TITLE_COLOR{1.0f, 0.86f, 0.35f, 1.0f};
const engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color CLOSE_COLOR{0.75f, 0.28f, 0.24f, 1.0f};

engine::Text& AddText(engine::GameObject& parent, std::string name, const char* text,
                      float fontSize, engine::Color color, float y) {
  engine::RectTransform& node = engine::CreateUiNode(parent, std::move(name), PANEL_WIDTH, 200.0f);
  node.SetAnchoredPosition({0.0f, y});
  auto& label = node.gameObject().AddComponent<engine::Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.alignment = engine::TextAnchor::MiddleCenter;
  // Keeps the text out of hit testing, so a press on the close button's label reaches the button
  // under it.
  label.SetRaycastTarget(false);
  return label;
}

// The round button in the panel's top-right corner.
engine::Button& AddCloseButton(engine::GameObject& panel) {
  engine::RectTransform& node = engine::CreateUiNode(panel, "btnClose", CLOSE_SIZE, CLOSE_SIZE);
  node.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  // Moves the button in from the corner by 110 × 0.75 = 82.5 on both axes.
  node.SetAnchoredPosition({-CLOSE_SIZE * 0.75f, -CLOSE_SIZE * 0.75f});
  auto& image = node.gameObject().AddComponent<engine::Image>();
  image.SetColor(CLOSE_COLOR);
  // Half the side, 55 of 110, rounds the square into a circle.
  image.cornerRadius = CLOSE_SIZE / 2;
  auto& button = node.gameObject().AddComponent<engine::Button>();
  engine::Text& label = AddText(node.gameObject(), "closeTxt", CLOSE_LABEL, 64.0f, WHITE, 0.0f);
  // AddText makes a box 1400 wide and 200 high, so the label is cut down to the button's size.
  label.rectTransform()->SetSizeDelta({CLOSE_SIZE, CLOSE_SIZE});
  return button;
}

}  // namespace

AdvertisementCtl& BuildAdvertisement(engine::Scene& scene, std::string name) {
  engine::Canvas& canvas = engine::CreateCanvas(scene, std::move(name));
  canvas.SetSortingOrder(ADVERT_SORTING_ORDER);
  engine::RectTransform& backdrop = engine::CreateUiNode(canvas.gameObject(), "Interstitial");
  backdrop.SetAnchorsStretch({0.0f, 0.0f}, {0.0f, 0.0f});
  backdrop.gameObject().AddComponent<engine::Image>().SetColor(BACKDROP);
  backdrop.gameObject().AddComponent<engine::Button>();

  engine::RectTransform& panel =
      engine::CreateUiNode(backdrop.gameObject(), "Panel", PANEL_WIDTH, PANEL_HEIGHT);
  auto& panelImage = panel.gameObject().AddComponent<engine::Image>();
  panelImage.SetColor(PANEL);
  panelImage.cornerRadius = 32.0f;
  AddText(panel.gameObject(), "Title", TITLE, 120.0f, TITLE_COLOR, 90.0f);
  AddText(panel.gameObject(), "Message", MESSAGE, 52.0f, WHITE, -120.0f);

  auto& ctl = canvas.gameObject().AddComponent<AdvertisementCtl>();
  // Both pointers must be set before the controller's Awake runs, which throws if either is null.
  ctl.card = &backdrop.gameObject();
  ctl.btnClose = &AddCloseButton(panel.gameObject());
  return ctl;
}
