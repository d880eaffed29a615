// A button: a click (pointer down and up on it, no drag between) raises onClick while it is
// interactable.
#pragma once

#include "platform/core/Observable.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  Observable<Unit> OnClickAsObservable() const { return onClick.AsObservable(); }

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
