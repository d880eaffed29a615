// The catapult's wooden stand: a tiled trestle from the bottom of the catapult's body down to the
// floor, so the catapult stands on something at every height the slider gives it.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class SpriteRenderer;
}

class CatapultStand : public engine::Component {
 public:
  // `stand` is a tiled picture on a child of the catapult, pivot at its top centre; the body's
  // bottom lies `bodyBottom` below the catapult's origin.
  CatapultStand(engine::SpriteRenderer& stand, float floorY, float bodyBottom, float width)
      : stand_(stand), floorY_(floorY), bodyBottom_(bodyBottom), width_(width) {}

  void Start() override { Fit(); }
  void LateUpdate() override { Fit(); }

  // The stand's height now: from the body's bottom to the floor, 0 when the body is on it.
  float Height() const;

 private:
  void Fit();

  engine::SpriteRenderer& stand_;
  float floorY_;
  float bodyBottom_;
  float width_;
};
