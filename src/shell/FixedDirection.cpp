/*
 * Records the sign of the world x-scale at Start; when Update finds it flipped, negating the local
 * x-scale restores the facing.
 */
#include "shell/FixedDirection.h"

#include "platform/core/Transform.h"

void FixedDirection::Start() {
  target = &transform();
  defaultSign = WorldSign();
}

void FixedDirection::Update() {
  if (WorldSign() * defaultSign > 0.0f)
    return;
  engine::Vector3 scale = target->localScale();
  target->SetLocalScale({-scale.x, scale.y, scale.z});
}

float FixedDirection::WorldSign() const {
  return target->lossyScale().x > 0.0f ? 1.0f : -1.0f;
}
