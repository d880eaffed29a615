/*
 * Keeps a control's pressed flag and pushes the matching colour to its target graphic. The tint is
 * worked out afresh after each state change and again in LateUpdate, since a canvas group can
 * change the result without calling this object.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Enabling the control again must not bring back an old press.
  if (!on)
    pressed_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::EffectOn(gameObject()).interactable;
}

Graphic* Selectable::targetGraphic() const {
  return targetGraphic_ ? targetGraphic_ : GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button == 0 && IsInteractable())
    pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button == 0)
    pressed_ = false;
  ApplyTint();
}

void Selectable::LateUpdate() {
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic();
  if (!graphic)
    return;
  // Disabled takes precedence over pressed.
  if (!IsInteractable())
    graphic->SetTint(colors.disabledColor);
  else
    graphic->SetTint(pressed_ ? colors.pressedColor : colors.normalColor);
}

}  // namespace engine
