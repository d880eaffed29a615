/*
 * Small builders for the stage select's UI: Area makes a node, and Panel or Label puts a graphic
 * on it. Each returns what it made, so a caller can nest the calls and adjust the result.
 */
#include "battle/stageselect/StageSelectUi.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"
#include "shell/TextTransGUI.h"

namespace StageSelectUi {

engine::RectTransform& Area(engine::GameObject& parent, std::string name, engine::Vector2 min,
                            engine::Vector2 max) {
  engine::RectTransform& rect = engine::CreateUiNode(parent, std::move(name));
  rect.SetAnchors(min, max);
  // With no extra size the rectangle is exactly the anchored part of the parent: 0.3 to 0.7 gives
  // 40 percent of its width at whatever size.
  rect.SetSizeDelta({0.0f, 0.0f});
  return rect;
}

engine::Image& Panel(engine::RectTransform& rect, engine::Color color, float corner) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  image.cornerRadius = corner;
  return image;
}

engine::Text& Label(engine::RectTransform& rect, float size, engine::Color color,
                    engine::TextAnchor alignment, const std::string& key) {
  auto& text = rect.gameObject().AddComponent<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(color);
  text.alignment = alignment;
  text.SetRaycastTarget(false);
  // A label with a key gets a translating component; one without is filled by code, as the card's
  // name and gold are.
  if (!key.empty())
    rect.gameObject().AddComponent<TextTransGUI>(key);
  return text;
}

}  // namespace StageSelectUi
