// The weapon behaviour of each weapon piece kind, with what it needs on the piece: the turning
// nose and the muzzle of the turrets, the projectile, ball, gas or hit effect it makes.
#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace engine {
class GameObject;
}

struct WeaponArms {
  static constexpr const char* NOSE = "Nose";
  static constexpr const char* MUZZLE = "Muzzle";

  // Adds the weapon of kind `blockId` to a piece; throws std::invalid_argument for a kind
  // that is not a weapon.
  static void Arm(engine::GameObject& piece, int blockId);
  // Where the kind's nose turns on its piece, from the piece's centre; none for kinds without.
  static std::optional<engine::Vector3> NoseMount(int blockId);
  // The box the kind's piece takes blows with.
  static engine::Vector2 BoxSize(int blockId);
  // The thinnest side of any piece's box, weapon or whole block.
  static float ThinnestSide();
};
