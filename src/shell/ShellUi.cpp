/*
 * Assembles images, labels and buttons from engine components, with AddButton combining the other
 * helpers.
 */
#include "shell/ShellUi.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"

namespace ShellUi {

engine::Image& AddImage(engine::GameObject& object, engine::Color color, float cornerRadius) {
  auto& image = object.AddComponent<engine::Image>();
  image.SetColor(color);
  image.cornerRadius = cornerRadius;
  return image;
}

engine::Text& AddLabel(engine::GameObject& object, float fontSize, engine::Color color,
                       engine::TextAnchor alignment) {
  auto& text = object.AddComponent<engine::Text>();
  text.SetFontSize(fontSize);
  text.SetColor(color);
  text.alignment = alignment;
  text.SetRaycastTarget(false);
  return text;
}

engine::GameObject& Stretched(engine::GameObject& parent, std::string name, float inset) {
  engine::RectTransform& node = engine::CreateUiNode(parent, std::move(name));
  // The far corner takes the negative inset, so both edges move inwards: an inset of 10 in a 200
  // by 100 parent leaves 180 by 80.
  node.SetAnchorsStretch({inset, inset}, {-inset, -inset});
  return node.gameObject();
}

engine::Button& AddButton(engine::GameObject& parent, std::string name, std::string labelName,
                          engine::Vector2 size, engine::Color color, float fontSize,
                          engine::Text*& label) {
  engine::RectTransform& node = engine::CreateUiNode(parent, std::move(name), size.x, size.y);
  // The corner radius follows the height, so a button 100 high gets a radius of 18.
  AddImage(node.gameObject(), color, size.y * 0.18f);
  auto& button = node.gameObject().AddComponent<engine::Button>();
  // Hands the label back through the reference parameter so the caller can set its text. AddLabel
  // turns its raycast target off, which lets presses on the text reach the button's image.
  label = &AddLabel(Stretched(node.gameObject(), std::move(labelName)), fontSize, WHITE);
  return button;
}

}  // namespace ShellUi
