// Keeps the newest carrier in view: from its launch until it lands, the camera moves with it
// whenever it nears the view's edge; a moment after the landing it glides back to where it was
// at the launch, by the catapult. A drag by the player ends both for that flight.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class GameObject;
}
class CtpShootCtl;
class DragCamera;

class CarrierFollow : public engine::Component {
 public:
  // The share of the half view, from either edge, the carrier is kept out of.
  static constexpr float EDGE_MARGIN = 0.3f;
  // Seconds after the landing before the camera goes back, and of the way back.
  static constexpr float RETURN_DELAY = 1.0f;
  static constexpr float RETURN_DURATION = 0.8f;

  CarrierFollow(CtpShootCtl& catapult, DragCamera& dragCamera)
      : catapult_(catapult), dragCamera_(dragCamera) {}

  void Start() override;
  void LateUpdate() override;

  // The carrier being followed, or null.
  engine::GameObject* following();

 private:
  enum class Phase { Idle, Following, Waiting, Returning };

  void FindLaunchedCarrier();
  void KeepInView(engine::Vector3 carrier);
  void Return(float deltaTime);
  float CameraX() const;

  CtpShootCtl& catapult_;
  DragCamera& dragCamera_;
  Phase phase_ = Phase::Idle;
  bool launched_ = false;
  engine::Vector3 launchPoint_;
  engine::GameObject* carrier_ = nullptr;
  std::weak_ptr<void> carrierAlive_;
  int dragsAtLaunch_ = 0;
  float homeX_ = 0.0f;
  float returnFromX_ = 0.0f;
  float elapsed_ = 0.0f;
};
