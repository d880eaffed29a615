// Small builders of the stage select's UI nodes, shared by the screen and its card template.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace StageSelectUi {

inline constexpr engine::Color kCream{0.97f, 0.95f, 0.90f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.82f, 0.35f, 1.0f};

// A node spanning the anchors `min`..`max` of its parent.
engine::RectTransform& Area(engine::GameObject& parent, std::string name, engine::Vector2 min,
                            engine::Vector2 max);
// A plain panel image on `rect`'s object.
engine::Image& Panel(engine::RectTransform& rect, engine::Color color, float corner = 0.0f);
// A text filling `rect`'s object; `key`, when given, fills it from the text tables.
engine::Text& Label(engine::RectTransform& rect, float size, engine::Color color = kCream,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    const std::string& key = {});

}  // namespace StageSelectUi
