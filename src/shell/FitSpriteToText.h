// Makes the object's sprite as tall as a text plus a padding, keeping its width (a speech
// bubble behind its words). The sprite is stretched through the object's y-scale.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class FitSpriteToText : public engine::Component {
 public:
  // Set by the layout.
  engine::RectTransform* rtCanvas = nullptr;  // the text's canvas; null: found from the text
  engine::Text* text = nullptr;
  float padding = 0.0f;  // world units added to the text's height

  // Throws std::logic_error without a text, or without a sprite to stretch.
  void Start() override;

  // The world height the sprite gets: the text's preferred height on the canvas's scale, plus
  // the padding.
  float TargetHeight() const;

 private:
  float CanvasScaleY() const;
};
