/*
 * Switches a component between live and dormant and tells its scene about each change before the
 * enable or disable hook runs. Update hooks left at their defaults record themselves in a bit mask
 * and drop out of their walk.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::WakeOnce() {
  if (awoken_)
    return;
  // Set before the call, so an Awake that re-enables the component cannot run Awake again.
  awoken_ = true;
  Awake();
}

void Component::GoLive() {
  live_ = true;
  owner_->scene().Goes(*this);
  OnEnable();
}

void Component::GoDormant() {
  live_ = false;
  owner_->scene().Leaves(*this);
  OnDisable();
}

void Component::FixedUpdate() {
  SkipHook(Scene::kFixedUpdateHook);
}
void Component::Update() {
  SkipHook(Scene::kUpdateHook);
}
void Component::LateUpdate() {
  SkipHook(Scene::kLateUpdateHook);
}

void Component::SkipHook(std::size_t hook) {
  skippedHooks_ |= static_cast<std::uint8_t>(1u << hook);
  if (live_)
    owner_->scene().LeavesHook(*this, hook);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy() || owner_->underConstruction())
    return;
  if (enabled) {
    WakeOnce();
    // Awake may itself have called SetEnabled, so both flags are read again.
    if (!live_ && enabled_)
      GoLive();
  } else if (live_) {
    GoDormant();
  }
}

}  // namespace engine
