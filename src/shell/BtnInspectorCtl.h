// The battle's inspector button: each click asks the battle to show the hit-point bars.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Disposable.h"

class BtnInspectorCtl : public engine::Component {
 public:
  // Throws std::logic_error when the object has no Button.
  void Awake() override;

 private:
  engine::Disposable clicks_;
};
