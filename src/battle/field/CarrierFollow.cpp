/*
 * Moves the camera after a launched carrier with a small state machine stepped in LateUpdate. The
 * launch subscription only notes a flag and a point; the next LateUpdate searches the scene's root
 * objects for the carrier and starts Following. Losing the carrier leads to Waiting, then
 * Returning, then Idle. The camera is moved through DragCamera::MoveTo, so its bounds apply here
 * too, and a changed drag count ends whichever phase is running.
 */
#include "battle/field/CarrierFollow.h"

#include <algorithm>
#include <limits>

#include "battle/carrier/BulletCtl.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/field/DragCamera.h"
#include "platform/core/Camera.h"
#include "platform/core/Ease.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

void CarrierFollow::Start() {
  catapult_.OnLaunch()
      .Subscribe([this](const CarrierLaunchDto& launch) {
        // A second launch before the next LateUpdate overwrites the point, so only the later one
        // is searched for.
        launched_ = true;
        launchPoint_ = launch.Position;
      })
      .AddTo(gameObject());
}

engine::GameObject* CarrierFollow::following() {
  // The lifetime token is tested before the raw pointer is used, because the carrier may have been
  // destroyed since the last frame.
  if (phase_ != Phase::Following || !carrier_ || carrierAlive_.expired() ||
      carrier_->isDestroyed() || !carrier_->activeInHierarchy())
    return nullptr;
  auto* ctl = carrier_->GetComponent<BulletCtl>();
  return ctl && !ctl->isReleased() ? carrier_ : nullptr;
}

float CarrierFollow::CameraX() const {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->gameObject().transform().position().x : 0.0f;
}

void CarrierFollow::LateUpdate() {
  if (launched_)
    FindLaunchedCarrier();
  // Runs after the search, which stores a fresh drag count when it finds a carrier, so drags made
  // before that launch do not end its flight.
  if (phase_ != Phase::Idle && dragCamera_.dragCount() != dragsAtLaunch_)
    phase_ = Phase::Idle;  // the player moves the camera now
  const float dt = static_cast<float>(engine::Time::Get().deltaTime());
  switch (phase_) {
    case Phase::Idle:
      break;
    case Phase::Following:
      if (engine::GameObject* carrier = following()) {
        KeepInView(carrier->transform().position());
      } else {
        phase_ = Phase::Waiting;
        elapsed_ = 0.0f;
      }
      break;
    case Phase::Waiting:
      elapsed_ += dt;
      if (elapsed_ >= RETURN_DELAY) {
        phase_ = Phase::Returning;
        elapsed_ = 0.0f;
        // Fixed once here, so the easing runs from a constant start and not from the camera it is
        // moving.
        returnFromX_ = CameraX();
      }
      break;
    case Phase::Returning:
      Return(dt);
      break;
  }
}

// The launch activated a carrier at the nose: the flying one nearest that point.
void CarrierFollow::FindLaunchedCarrier() {
  launched_ = false;
  carrier_ = nullptr;
  float nearest = std::numeric_limits<float>::max();
  for (engine::GameObject* object : gameObject().scene().roots()) {
    auto* ctl = object->GetComponent<BulletCtl>();
    if (!ctl || !object->activeSelf() || ctl->isReleased())
      continue;
    const engine::Vector3 p = object->transform().position();
    const float d = (p.x - launchPoint_.x) * (p.x - launchPoint_.x) +
                    (p.y - launchPoint_.y) * (p.y - launchPoint_.y);
    if (d < nearest) {
      nearest = d;
      carrier_ = object;
    }
  }
  // With no match during Following, the null carrier_ makes following() return null and the same
  // LateUpdate goes on to Waiting.
  if (!carrier_)
    return;
  carrierAlive_ = carrier_->lifetime();
  // Shots in quick succession keep the view the first one was aimed from.
  if (phase_ == Phase::Idle || dragCamera_.dragCount() != dragsAtLaunch_)
    homeX_ = CameraX();
  // Stored only after the test above, which needs the count of the previous launch.
  dragsAtLaunch_ = dragCamera_.dragCount();
  phase_ = Phase::Following;
}

void CarrierFollow::KeepInView(engine::Vector3 carrier) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera)
    return;
  const float x = CameraX();
  const float half = camera->aspect() * camera->orthographicSize();
  // A half view of 10 gives a reach of 7: with the camera at 0, a carrier at 8 moves it to 1,
  // which puts the carrier back on the margin.
  const float reach = half * (1.0f - EDGE_MARGIN);
  if (carrier.x < x - reach)
    dragCamera_.MoveTo(carrier.x + reach);
  else if (carrier.x > x + reach)
    dragCamera_.MoveTo(carrier.x - reach);
}

void CarrierFollow::Return(float deltaTime) {
  elapsed_ += deltaTime;
  // Capped at 1 so that a long frame ends exactly at homeX_ and not beyond it.
  const float t = std::min(1.0f, elapsed_ / RETURN_DURATION);
  dragCamera_.MoveTo(returnFromX_ +
                     (homeX_ - returnFromX_) * engine::Evaluate(engine::Ease::InOutSine, t));
  if (t >= 1.0f)
    phase_ = Phase::Idle;
}
