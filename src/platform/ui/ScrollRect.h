// A scroll view: drags and the wheel move its content inside the viewport, with inertia and
// elastic or clamped edges. The drag handlers are virtual so that views built on it (a snapping
// carousel, a view that hands some drags to its parent) can extend them and call the base.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // null: this node's own rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to settle back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity *= rate ^ seconds
  float scrollSensitivity = 1.0f;
  UiEvent<Vector2> onValueChanged;  // the normalized position, on every move of the content

  // Canvas units per second.
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // 0 shows the left (bottom) end of the content, 1 the right (top) end.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return NormalizedOn(0); }
  float verticalNormalizedPosition() const { return NormalizedOn(1); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }

  virtual void OnInitializePotentialDrag(PointerEventData& data) override;
  virtual void OnBeginDrag(PointerEventData& data) override;
  virtual void OnDrag(PointerEventData& data) override;
  virtual void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  RectTransform& viewRect() const;

 private:
  struct Bounds {
    Vector2 min;
    Vector2 max;
    Vector2 size() const { return max - min; }
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in the viewport's space, at least as large as the view
  Vector2 CalculateOffset(Vector2 delta) const;
  Vector2 LocalCursor(Vector2 screenPoint) const;
  void SetContentAnchoredPosition(Vector2 position);
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float value);
  bool Usable() const;

  Vector2 velocity_{};
  Vector2 pointerStartCursor_{};
  Vector2 contentStartPosition_{};
  Vector2 previousPosition_{};
  bool dragging_ = false;
  bool scrolling_ = false;
};

}  // namespace engine
