// The base of the controls: interactable flag and the colour tint of its target graphic
// (normal, pressed, disabled).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  };

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable here and in every canvas group above.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  // The graphic tinted by the state; the Graphic on this object unless set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }
  ColorBlock colors;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  void ApplyTint();

 private:
  Graphic* targetGraphic_ = nullptr;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
