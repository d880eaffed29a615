// A locked-on enemy: its object, while it still exists, and its variables.
#pragma once

#include <memory>

#include "battle/IVars.h"
#include "platform/core/GameObject.h"

class WeaponTarget {
 public:
  WeaponTarget() = default;
  explicit WeaponTarget(engine::GameObject& object)
      : object_(&object), alive_(object.lifetime()), vars_(object.GetComponentInParent<IVars>()) {}

  bool Exists() const { return object_ && !alive_.expired() && !object_->isDestroyed(); }
  engine::GameObject* Object() const { return Exists() ? object_ : nullptr; }
  IVars* Vars() const { return Exists() ? vars_ : nullptr; }
  engine::Vector3 Position() const { return object_->transform().position(); }
  // The centre weapons aim at; the position when the object has no variables.
  engine::Vector3 Center() const { return vars_ ? vars_->CenterPos() : Position(); }

 private:
  engine::GameObject* object_ = nullptr;
  std::weak_ptr<void> alive_;
  IVars* vars_ = nullptr;
};
