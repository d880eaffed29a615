// Pictures of the battle, drawn in code at start-up: blocks, weapon blocks, crystals, units,
// carriers, the catapult, projectiles, effects, the poison gas, the sky and the ground.
// Blocks are 64 x 64 pixels at 64 pixels per world unit; units face negative x.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/Sprite.h"

enum class UnitPose { Idle, Walk, Attack };
enum class CarrierKind { Cloud, Thorn };
enum class ProjectileKind { CannonBall, Arrow, Rocket, Shuriken, MudBall, IronBall };
enum class EffectKind { HitSpark, Debris, Explosion, HealSparkle, Soul, LockOn };

// A weapon block: the fixed base and, for the turrets that aim, the part that turns. The turning
// part points along positive x and its pivot is the point it turns about.
struct WeaponBlockArt {
  engine::Sprite base;
  std::optional<engine::Sprite> nose;
};

struct CatapultArt {
  engine::Sprite body;
  engine::Sprite arm;  // lies along negative x from its pivot, the axle
};

struct BattleArt {
  static constexpr float PIXELS_PER_UNIT = 64.0f;
  static constexpr int BLOCK_PIXELS = 64;

  // An ordinary block by its kind id (3 sand to 11 gel); throws std::invalid_argument otherwise.
  static engine::Sprite Block(int blockId);
  // A weapon block by its kind id (1001 cannon to 1008 magnet); throws std::invalid_argument.
  static WeaponBlockArt WeaponBlock(int blockId);
  // The breaking of an ordinary block: dust and chunks in the material's colours.
  static std::vector<engine::Sprite> BlockDebris(int blockId);
  static engine::Sprite Crystal();
  static engine::Sprite MiniCrystal();

  // The frames of one pose of a unit kind (ids 1 to 11), feet at the pivot; throws
  // std::invalid_argument for an unknown kind.
  static std::vector<engine::Sprite> UnitFrames(int unitId, UnitPose pose);
  static engine::Sprite Carrier(CarrierKind kind);
  static CatapultArt Catapult();
  // Projectiles point along positive x.
  static engine::Sprite Projectile(ProjectileKind kind);
  static std::vector<engine::Sprite> Effect(EffectKind kind);
  static engine::Sprite Gas();
  // A dot of the catapult's trajectory preview: white, so a tint gives its colour.
  static engine::Sprite TrackDot();

  // Sky, distant hills and clouds, `width` x `height` pixels.
  static engine::Sprite Background(int width, int height);
  // Grass over soil, `width` x `height` pixels, pivot at the top centre.
  static engine::Sprite Ground(int width, int height);

  // The kinds drawn, for iterating.
  static std::vector<int> BlockIds();
  static std::vector<int> WeaponBlockIds();
  static std::vector<int> UnitIds();
};
