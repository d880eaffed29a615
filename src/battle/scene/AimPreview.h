// Shows the trajectory preview's dots only while the player holds a press to aim.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}
class TapShootCtl;

class AimPreview : public engine::Component {
 public:
  AimPreview(const TapShootCtl& tapShootCtl, std::vector<engine::GameObject*> dots)
      : tapShootCtl_(&tapShootCtl), dots_(std::move(dots)) {}

  void LateUpdate() override;

 private:
  const TapShootCtl* tapShootCtl_;
  std::vector<engine::GameObject*> dots_;
  bool shown_ = false;
};
