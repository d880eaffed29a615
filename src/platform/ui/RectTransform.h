// The rectangle of a UI node: anchors in its parent's rect, a pivot, a position and a size
// (Unity's RectTransform). Positions are canvas units; the root canvas maps them to screen pixels.
// The object's Transform supplies z rotation and local scale; its local position follows the
// anchors (moving the Transform moves the anchored position).
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace engine {

class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Component {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);

  // Lower-left and upper-right corners relative to the anchor corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // Keeps the anchors and pivot and makes the rect `size` long on `axis`.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors at the parent's corners with the given insets (all zero: fills the parent).
  void SetAnchorsStretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});
  // Everything at once (layout groups place children with it).
  void SetRect(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
  // Point anchors at `anchor` (also the pivot), the node centred there with `size`.
  void SetAnchorsPoint(Vector2 anchor, Vector2 size, Vector2 position = {});

  // The local rect, relative to the pivot, in canvas units.
  Rect rect() const;
  // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> worldCorners() const;
  // The smallest screen rect holding the corners.
  Rect screenRect() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // A screen point in this node's local space (relative to the pivot).
  Vector2 ScreenToLocal(Vector2 screenPoint) const;
  // Local space to screen pixels.
  Affine2D localToScreen() const;

  RectTransform* parentRect() const;
  // The root canvas this node is drawn on, or null.
  Canvas* rootCanvas() const;

  // Used by the UI pass, which walks the tree top-down with each parent's rect at hand.
  Rect RectIn(const Rect& parentRect) const;
  Affine2D LocalMatrixIn(const Rect& parentRect) const;
  // Makes the Transform's local position match the anchors in `parentRect`.
  void SyncTransform(const Rect& parentRect);

 private:
  Rect ParentRectNow() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  void Changed();  // the Transform follows, the layout of the canvas is redone
  // True when the Transform sits where the anchors put `position` and nobody moved it since, so
  // setting a value the rect already has changes nothing and needs no layout.
  bool SettledAt(Vector2 position) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 writtenPosition_{};  // the Transform's local xy as last set from the anchors
  bool written_ = false;
};

// Affine helpers for the UI's 2D maps.
Affine2D TranslateRotateScale(Vector2 translation, float degrees, Vector2 scale);
Vector2 ApplyPoint(const Affine2D& m, Vector2 p);
// The axis-aligned box around `r` mapped through `m`.
Rect BoundsOf(const Affine2D& m, const Rect& r);

}  // namespace engine
