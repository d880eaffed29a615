// Whether a unit stands on something solid: the floor, a wall, an enemy piece or unit.
#pragma once

namespace engine {
class BoxCollider2D;
}
class TeamDto;

class PhysicsGround {
 public:
  PhysicsGround(const engine::BoxCollider2D& collider, const TeamDto& teamDto);

  // True while the body box touches the floor, a wall, an enemy facility or an enemy unit.
  bool IsGround() const;

 private:
  const engine::BoxCollider2D* collider_;
  int groundMask_;
};
