/*
 * Builds the plain and the text-input dialog on a canvas of their own and fills in the widget's
 * pointers to the parts. Both go through BuildCommon, which makes three full-screen layers under
 * the canvas: the dialog, the waiting cover and the error panel. They differ in the space left
 * below the description, where the input dialog places its field. The layers start hidden, and the
 * positions are offsets from the panel's edges, so a change to the padding or a row height moves
 * the parts above it too.
 */
#include "shell/DialogLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "shell/DialogWidget.h"
#include "shell/InputDialogWidget.h"
#include "shell/ShellUi.h"

namespace {

// Lower than the advert canvas's 200, so an advert covers an open dialog.
constexpr int DIALOG_SORTING_ORDER = 100;
constexpr float PANEL_WIDTH = 960.0f;
constexpr float PANEL_HEIGHT = 540.0f;
constexpr float PANEL_PADDING = 48.0f;
constexpr float BUTTON_ROW_HEIGHT = 120.0f;
constexpr float BUTTON_SPACING = 32.0f;
constexpr float DESCRIPTION_FONT_SIZE = 40.0f;
constexpr float BUTTON_FONT_SIZE = 44.0f;

const engine::Color BACKDROP{0.0f, 0.0f, 0.0f, 0.6f};
const engine::Color WAITING{0.0f, 0.0f, 0.0f, 0.35f};
const engine::Color PANEL = ShellUi::PAPER;
const engine::Color INK = ShellUi::INK;
const engine::Color WHITE = ShellUi::WHITE;
const engine::Color YES_COLOR = ShellUi::GREEN;
const engine::Color NO_COLOR = ShellUi::RED;
const engine::Color CANCEL_COLOR = ShellUi::GREY;
const engine::Color FIELD{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color PLACEHOLDER{0.55f, 0.52f, 0.48f, 1.0f};
constexpr float FIELD_HEIGHT = 100.0f;

using ShellUi::AddImage;
using ShellUi::AddLabel;
using ShellUi::Stretched;

engine::GameObject& FullScreenPanel(engine::GameObject& root, std::string name,
                                    engine::Color color) {
  engine::GameObject& panel = Stretched(root, std::move(name));
  AddImage(panel, color);
  return panel;
}

engine::GameObject& CentredPanel(engine::GameObject& parent, float height) {
  engine::RectTransform& node = engine::CreateUiNode(parent, "Panel", PANEL_WIDTH, height);
  AddImage(node.gameObject(), PANEL, 24.0f);
  return node.gameObject();
}

// The label comes back through the reference parameter, which lets a caller pass a widget's field
// directly and have it filled.
engine::Button& AddButton(engine::GameObject& parent, std::string name, std::string labelName,
                          engine::Color color, engine::Text*& label) {
  return ShellUi::AddButton(parent, std::move(name), std::move(labelName),
                            {260.0f, BUTTON_ROW_HEIGHT}, color, BUTTON_FONT_SIZE, label);
}

// Text in the upper part of a panel, above its bottom row.
engine::Text& AddDescription(engine::GameObject& panel, std::string name, float bottom) {
  engine::RectTransform& node = engine::CreateUiNode(panel, std::move(name));
  // The first pair is measured from the lower left corner, the second from the upper right. With a
  // bottom of 216, the 960 × 540 panel leaves the text 864 × 276.
  node.SetAnchorsStretch({PANEL_PADDING, bottom}, {-PANEL_PADDING, -PANEL_PADDING});
  return AddLabel(node.gameObject(), DESCRIPTION_FONT_SIZE, INK);
}

// A row along the bottom of a panel.
engine::GameObject& BottomRow(engine::GameObject& panel, std::string name) {
  engine::RectTransform& node = engine::CreateUiNode(panel, std::move(name));
  node.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  node.SetPivot({0.5f, 0.0f});
  // The anchors span the panel's width, so the size's x is a difference from it: 960 - 96 = 864.
  // Three buttons of 260 with two gaps of 32 take 844 and just fit; a wider button or gap would
  // overflow the row.
  node.SetSizeDelta({-2.0f * PANEL_PADDING, BUTTON_ROW_HEIGHT});
  node.SetAnchoredPosition({0.0f, PANEL_PADDING});
  auto& row = node.gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = BUTTON_SPACING;
  row.childAlignment = engine::TextAnchor::MiddleCenter;
  return node.gameObject();
}

void BuildButtonRow(DialogWidget& widget, engine::GameObject& panel) {
  engine::GameObject& row = BottomRow(panel, "parentButton");
  widget.parentButton = &row;
  widget.btnYes = &AddButton(row, "btnYes", "yesTxt", YES_COLOR, widget.yesTxt);
  widget.btnNo = &AddButton(row, "btnNo", "noTxt", NO_COLOR, widget.noTxt);
  widget.btnCancel = &AddButton(row, "btnCancel", "cancelTxt", CANCEL_COLOR, widget.cancelTxt);
}

// The error panel; its button hides it until a widget says otherwise.
engine::Button& BuildErrorPanel(DialogWidget& widget, engine::GameObject& root) {
  engine::GameObject& error = FullScreenPanel(root, "fullBGForError", BACKDROP);
  engine::GameObject& panel = CentredPanel(error, PANEL_HEIGHT);
  widget.fullBGForError = &error;
  widget.DescriptionForError =
      &AddDescription(panel, "DescriptionForError", 2.0f * PANEL_PADDING + BUTTON_ROW_HEIGHT);
  engine::GameObject& row = BottomRow(panel, "Buttons");
  // Filled in by AddButton through its reference parameter, before the text is set on it.
  engine::Text* label = nullptr;
  engine::Button& button = AddButton(row, "btnError", "errorTxt", YES_COLOR, label);
  label->SetText("OK");
  // Capturing the panel by reference works because the button lies inside it and so doesn't
  // outlive it.
  button.onClick.AddListener([&error] { error.SetActive(false); });
  error.SetActive(false);
  return button;
}

// Everything but the input field; returns the dialog's panel and the error panel's button.
struct CommonParts {
  engine::GameObject& panel;
  engine::Button& btnError;
};

// The layers are created from back to front: drawing follows tree order, so the waiting cover lies
// over the dialog and the error panel over both. The returned references point at objects in the
// scene and own nothing.
CommonParts BuildCommon(DialogWidget& widget, engine::GameObject& root, float descriptionBottom) {
  engine::GameObject& backdrop = FullScreenPanel(root, "fullScreenBG", BACKDROP);
  backdrop.AddComponent<engine::Button>();
  widget.fullScreenBG = &backdrop;
  engine::GameObject& panel = CentredPanel(backdrop, PANEL_HEIGHT);
  widget.Description = &AddDescription(panel, "Description", descriptionBottom);
  BuildButtonRow(widget, panel);

  engine::GameObject& waiting = FullScreenPanel(root, "fullBGForWaiting", WAITING);
  widget.fullBGForWaiting = &waiting;
  waiting.SetActive(false);
  engine::Button& btnError = BuildErrorPanel(widget, root);
  // The panel is a child of the backdrop, so this hides the description, the buttons and an input
  // field added later.
  backdrop.SetActive(false);
  return {panel, btnError};
}

// A field between the description and the button row.
engine::InputField& AddInputField(engine::GameObject& panel) {
  engine::RectTransform& node = engine::CreateUiNode(panel, "InputField");
  node.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  node.SetPivot({0.5f, 0.0f});
  node.SetSizeDelta({-2.0f * PANEL_PADDING, FIELD_HEIGHT});
  // The button row ends at 48 + 120 = 168, so the field starts at 216, one padding higher, and
  // ends at 316.
  node.SetAnchoredPosition({0.0f, 2.0f * PANEL_PADDING + BUTTON_ROW_HEIGHT});
  AddImage(node.gameObject(), FIELD, 12.0f);
  auto& field = node.gameObject().AddComponent<engine::InputField>();
  // The typed text and the placeholder share the same inset and font size, so they line up in the
  // field.
  field.textComponent =
      &AddLabel(Stretched(node.gameObject(), "Text", 16.0f), DESCRIPTION_FONT_SIZE, INK);
  field.placeholder = &AddLabel(Stretched(node.gameObject(), "Placeholder", 16.0f),
                                DESCRIPTION_FONT_SIZE, PLACEHOLDER);
  return field;
}

// Puts the widget on the canvas object itself, which stays active while the layers below it are
// hidden and shown.
template <class Widget>
Widget& BuildOnCanvas(engine::Scene& scene, std::string name) {
  engine::Canvas& canvas = engine::CreateCanvas(scene, std::move(name));
  canvas.SetSortingOrder(DIALOG_SORTING_ORDER);
  return canvas.gameObject().AddComponent<Widget>();
}

}  // namespace

DialogWidget& BuildDialogWidget(engine::Scene& scene, std::string name) {
  auto& widget = BuildOnCanvas<DialogWidget>(scene, std::move(name));
  // The description starts at 2 × 48 + 120 = 216, one padding above the button row. The returned
  // parts aren't needed, as the plain dialog's error button only hides its panel.
  BuildCommon(widget, widget.gameObject(), 2.0f * PANEL_PADDING + BUTTON_ROW_HEIGHT);
  return widget;
}

InputDialogWidget& BuildInputDialogWidget(engine::Scene& scene, std::string name) {
  auto& widget = BuildOnCanvas<InputDialogWidget>(scene, std::move(name));
  // Here the description starts at 3 × 48 + 120 + 100 = 364, one padding above the field's top
  // edge at 316, which leaves it 128 of height.
  CommonParts parts = BuildCommon(widget, widget.gameObject(),
                                  3.0f * PANEL_PADDING + BUTTON_ROW_HEIGHT + FIELD_HEIGHT);
  widget.InputField = &AddInputField(parts.panel);
  // Only the input widget gets the error button, and the listener that hides the panel is already
  // on it.
  widget.btnError = &parts.btnError;
  return widget;
}
