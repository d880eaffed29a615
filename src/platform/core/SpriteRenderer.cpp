/*
 * Works out the area a sprite covers, first in local space around the pivot, then as an
 * axis-aligned world box that takes in flips, rotation and scale.
 */
#include "platform/core/SpriteRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace engine {

Vector2 SpriteRenderer::size() const {
  if (size_)
    return *size_;
  return sprite_ ? sprite_->worldSize() : Vector2{};
}

Rect SpriteRenderer::localRect() const {
  if (!sprite_)
    return {};
  if (drawMode_ == SpriteDrawMode::Simple)
    return sprite_->localRect();
  Vector2 drawn = size();
  return {-sprite_->pivot.x * drawn.x, -sprite_->pivot.y * drawn.y, drawn.x, drawn.y};
}

Rect SpriteRenderer::bounds() const {
  const Transform& t = transform();
  if (!sprite_) {
    Vector3 p = t.position();
    return {p.x, p.y, 0.0f, 0.0f};
  }
  Rect local = localRect();
  // A flip mirrors the picture about the pivot.
  if (flipX_)
    local.x = -local.xMax();
  // With pivot.y 0.25 and a height of 4, the box runs from -1 to 3; flipped, it starts at -3 and
  // ends at 1, its height unchanged.
  if (flipY_)
    local.y = -local.yMax();
  Affine2D toWorld = t.LocalToWorld();
  // Rotation can make any corner the outermost one, so all four are transformed before the
  // extremes are taken.
  const Vector3 corners[] = {{local.x, local.y},
                             {local.xMax(), local.y},
                             {local.x, local.yMax()},
                             {local.xMax(), local.yMax()}};
  Vector3 first = toWorld.Apply(corners[0]);
  float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
  for (const Vector3& corner : corners) {
    Vector3 w = toWorld.Apply(corner);
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
