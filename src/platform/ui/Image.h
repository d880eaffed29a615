// A picture or a plain panel filling its rect: simple, nine-sliced or partly filled.
#pragma once

#include <memory>

#include "platform/core/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
  // 2 top, 3 left.
  using Origin = int;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  Origin fillOrigin = 0;
  bool fillClockwise = true;  // Radial360
  bool preserveAspect = false;
  float cornerRadius = 0.0f;  // rounded corners of a plain panel, in canvas units
  float sliceBorder = -1.0f;  // Sliced: kept edge in sprite pixels; below 0 a third of the side

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = mathf::Clamp01(amount); }

  // The sprite's size in pixels (0 without a sprite): the layout's preferred size.
  Vector2 preferredSize() const;

  void AppendTo(UiDrawList& list, const ScreenBox& box, float groupAlpha) const override;

 private:
  Rect FittedToSprite(const Rect& box) const;

  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
