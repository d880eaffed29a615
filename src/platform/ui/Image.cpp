/*
 * Turns an image's settings into a single quad command for the renderer. AppendTo picks the rect,
 * colour, slicing and fill from the image type, while SetSprite requests a new layout because the
 * sprite's size is the preferred size.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  MarkLayoutDirty();
}

Vector2 Image::preferredSize() const {
  if (!sprite_)
    return {};
  return {static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)};
}

// Shrinks the side that is too long and keeps the centre, so rotation still turns about the same
// point. A 200x100 sprite in a 100x100 box becomes 100x50, moved up by 25.
Rect Image::FittedToSprite(const Rect& box) const {
  if (!preserveAspect || !sprite_ || sprite_->width <= 0 || sprite_->height <= 0)
    return box;
  float spriteAspect = static_cast<float>(sprite_->width) / static_cast<float>(sprite_->height);
  float w = box.width;
  float h = box.height;
  if (w / std::max(h, 1e-6f) > spriteAspect)
    w = h * spriteAspect;
  else
    h = w / spriteAspect;
  Vector2 c = box.center();
  return {c.x - w / 2.0f, c.y - h / 2.0f, w, h};
}

void Image::AppendTo(UiDrawList& list, const ScreenBox& box, float groupAlpha) const {
  bool filled = type == Type::Filled;
  if (filled && fillAmount_ <= 0.0f)
    return;
  UiDrawCommand command;
  command.kind = UiDrawCommand::Kind::Quad;
  UiQuad& quad = command.quad;
  quad.rect = type == Type::Sliced ? box.rect : FittedToSprite(box.rect);
  quad.rotationDegrees = box.rotationDegrees;
  quad.color = DrawColor(groupAlpha);
  quad.sprite = sprite_;
  quad.sliced = type == Type::Sliced && sprite_;
  // A negative sliceBorder selects a third of the shorter side: a 90x60 sprite keeps 20 pixels.
  if (quad.sliced)
    quad.border = sliceBorder >= 0.0f
                      ? sliceBorder
                      : static_cast<float>(std::min(sprite_->width, sprite_->height)) / 3.0f;
  quad.fill = filled ? fillMethod : FillMethod::None;
  quad.fillAmount = filled ? fillAmount_ : 1.0f;
  quad.fillFromEnd = fillMethod == FillMethod::Radial360 ? fillClockwise : fillOrigin == 1;
  quad.fillOrigin = fillOrigin;
  // Converted from canvas units to screen pixels.
  quad.cornerRadius = sprite_ ? 0.0f : cornerRadius * box.scale;
  list.push_back(std::move(command));
}

}  // namespace engine
