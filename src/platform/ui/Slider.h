// A value between min and max set by pressing or dragging along the slider; shows it with a
// fill rect and a handle rect.
#pragma once

#include "platform/core/Observable.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Throws std::invalid_argument naming the values when min is above max.
  void SetRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction direction = Direction::LeftToRight;

  float value() const { return value_; }
  // Clamped to the range and rounded when wholeNumbers; a change raises onValueChanged.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  UiEvent<float> onValueChanged;
  // Raised with the value when the pointer that pressed the slider is released (after a drag too).
  UiEvent<float> onPointerUp;
  Observable<float> OnPointerUpAsObservable() const { return onPointerUp.AsObservable(); }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void Start() override { UpdateVisuals(); }

 private:
  bool Vertical() const;
  bool Reversed() const;
  float Constrained(float value) const;
  bool Assign(float value);  // true when the value changed
  void UpdateFromPointer(Vector2 screenPoint);
  void UpdateVisuals();

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  bool tracking_ = false;
};

}  // namespace engine
