/*
 * Raises onClick for button 0 while active, enabled and interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !isActiveAndEnabled() || !IsInteractable())
    return;
  onClick.Invoke();
}

}  // namespace engine
