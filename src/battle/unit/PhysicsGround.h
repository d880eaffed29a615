// Whether a unit stands on the floor or on an enemy block.
#pragma once

namespace engine {
class BoxCollider2D;
}
class TeamDto;

class PhysicsGround {
 public:
  PhysicsGround(const engine::BoxCollider2D& collider, const TeamDto& teamDto);

  // True while the body box touches the floor or any enemy facility.
  bool IsGround() const;

 private:
  const engine::BoxCollider2D* collider_;
  int groundMask_;
};
