/*
 * Builds the review card in code: a canvas carrying the ReviewPrompt, a panel at the bottom
 * centre, a text area and a row of two buttons. BuildReviewPrompt creates the nodes from the
 * outside in and stores pointers to them in the prompt, which later shows, hides and fills them.
 * The prompt's Awake throws if one of these pointers is null, so it must not run before the last
 * of them is set.
 */
#include "shell/ReviewLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/ReviewPrompt.h"
#include "shell/ShellUi.h"

namespace {

constexpr int REVIEW_SORTING_ORDER = 150;
constexpr float PANEL_WIDTH = 900.0f;
constexpr float PANEL_HEIGHT = 280.0f;
constexpr float MARGIN = 40.0f;
constexpr float BUTTON_WIDTH = 240.0f;
constexpr float BUTTON_HEIGHT = 90.0f;

const engine::Color PANEL{0.98f, 0.96f, 0.9f, 0.97f};
const engine::Color INK = ShellUi::INK;
const engine::Color RATE_COLOR = ShellUi::GREEN;
const engine::Color DECLINE_COLOR = ShellUi::GREY;

using ShellUi::AddLabel;

engine::Button& AddButton(engine::GameObject& row, std::string name, std::string labelName,
                          engine::Color color, engine::Text*& label) {
  return ShellUi::AddButton(row, std::move(name), std::move(labelName),
                            {BUTTON_WIDTH, BUTTON_HEIGHT}, color, 40.0f, label);
}

}  // namespace

ReviewPrompt& BuildReviewPrompt(engine::Scene& scene, std::string name) {
  engine::Canvas& canvas = engine::CreateCanvas(scene, std::move(name));
  canvas.SetSortingOrder(REVIEW_SORTING_ORDER);
  auto& prompt = canvas.gameObject().AddComponent<ReviewPrompt>();

  engine::RectTransform& panel =
      engine::CreateUiNode(canvas.gameObject(), "Panel", PANEL_WIDTH, PANEL_HEIGHT);
  panel.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  panel.SetPivot({0.5f, 0.0f});
  panel.SetAnchoredPosition({0.0f, MARGIN});
  auto& image = panel.gameObject().AddComponent<engine::Image>();
  image.SetColor(PANEL);
  image.cornerRadius = 24.0f;
  prompt.panel = &panel.gameObject();

  engine::RectTransform& description = engine::CreateUiNode(panel.gameObject(), "Description");
  // The lower inset is 90 + 2 * 40 = 170 and the upper one 20, which leaves 90 of the panel's 280
  // for the text. The button row ends at 40 + 90 = 130, so a gap of 40 remains.
  description.SetAnchorsStretch({MARGIN, BUTTON_HEIGHT + 2 * MARGIN}, {-MARGIN, -MARGIN / 2});
  prompt.description = &AddLabel(description.gameObject(), 38.0f, INK);

  engine::RectTransform& row = engine::CreateUiNode(panel.gameObject(), "Buttons");
  row.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  row.SetPivot({0.5f, 0.0f});
  // The anchors span the panel's width, so x is a difference: 900 - 80 = 820. The buttons and
  // their gap take 2 * 240 + 40 = 520 of it.
  row.SetSizeDelta({-2 * MARGIN, BUTTON_HEIGHT});
  row.SetAnchoredPosition({0.0f, MARGIN});
  auto& layout = row.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = MARGIN;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  prompt.btnRate = &AddButton(row.gameObject(), "btnRate", "rateTxt", RATE_COLOR, prompt.rateTxt);
  prompt.btnDecline =
      &AddButton(row.gameObject(), "btnDecline", "declineTxt", DECLINE_COLOR, prompt.declineTxt);
  return prompt;
}
