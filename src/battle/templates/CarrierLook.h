// The carrier's picture: a cloud that flies nose first, unless the carrier took the thorn look
// on its own renderer, which then shows alone.
#pragma once

#include "platform/core/Component.h"

class CarrierLook : public engine::Component {
 public:
  explicit CarrierLook(engine::GameObject& cloud) : cloud_(&cloud) {}

  void OnEnable() override;

 private:
  engine::GameObject* cloud_;
};
