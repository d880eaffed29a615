// Shows a sprite at its object's transform. Data only: the window's renderer draws it, ordered by
// sorting layer, then sorting order, tinted by colour and mirrored by the flips.
//
// Simple draws the picture at its own size; Stretched and Tiled fill a drawn size in world units
// (before the transform's scale), Stretched by scaling the picture, Tiled by repeating it from
// the bottom-left corner, the last row and column cut off. The pivot keeps its place as a
// fraction of the drawn size.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Stretched, Tiled };

class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(std::shared_ptr<const Sprite> sprite) : sprite_(std::move(sprite)) {}

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

  SpriteDrawMode drawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  // The size Stretched and Tiled fill; the picture's own size until set.
  Vector2 size() const;
  void SetSize(Vector2 size) { size_ = size; }
  // What the renderer covers in local space: the picture's size in Simple mode, else size().
  Rect localRect() const;

  // The world-space box around the sprite as placed, rotated and scaled by the transform
  // (an empty box at the position without a sprite).
  Rect bounds() const;

 private:
  std::shared_ptr<const Sprite> sprite_;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  std::optional<Vector2> size_;
  Color color_{};
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
};

}  // namespace engine
