#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->activeInHierarchy() || owner_->underConstruction()) return;
  if (enabled) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    if (!live_ && enabled_) {
      live_ = true;
      owner_->scene().Goes(*this);
      OnEnable();
    }
  } else if (live_) {
    live_ = false;
    owner_->scene().Leaves(*this);
    OnDisable();
  }
}

}  // namespace engine
