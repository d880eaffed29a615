/*
 * Raises an object for a limited time and then hands it to Destroyer. OnEnable lifts it by a
 * position-derived offset and sets the deadline that Update checks each frame.
 */
#include "battle/unit/kinds/SoulMovementCtl.h"

#include <bit>
#include <cstdint>
#include <random>

#include "battle/unit/Destroyer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

double Now() {
  return engine::Time::Get().time();
}

}  // namespace

void SoulMovementCtl::OnEnable() {
  // Cleared here so that an object enabled again gets a full new life time.
  removed_ = false;
  transform().Translate({0.0f, AppearanceOffset(), 0.0f});
  endTime_ = Now() + lifeTime;
}

float SoulMovementCtl::AppearanceOffset() const {
  const engine::Vector3 at = transform().position();
  // The bits of x and y form the seed, so equal positions give equal heights; at (0, 0) the seed
  // is 1.
  std::minstd_rand random(std::bit_cast<std::uint32_t>(at.x) * 31u +
                          std::bit_cast<std::uint32_t>(at.y) + 1u);
  std::uniform_real_distribution<float> offset(0.0f, maxPosOffset);
  return offset(random);
}

void SoulMovementCtl::Update() {
  if (removed_)
    return;
  if (Now() > endTime_) {
    // Set before the hand-over, so Exec is called once even if further updates arrive.
    removed_ = true;
    Destroyer::Instance().Exec(gameObject());
    return;
  }
  transform().Translate({0.0f, speed * static_cast<float>(engine::Time::Get().deltaTime()), 0.0f});
}
