// Lays out one side's field: walls, catapult, floor, ceiling, backdrop, the side's crystal and
// the area its fortress may occupy.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/Subject.h"
#include "platform/core/Task.h"
#include "platform/core/Unit.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class SoundAction;
class TeamDto;

class FieldInitializer {
 public:
  static constexpr float TEMP_FIELD_SIZE = 15.5f;
  // Distance from x 0 of the wall on the side the team faces; Side() supplies the sign.
  static constexpr float OFFENCE_WALL_POS_X = 6.5f;
  // Added before the sign is applied, so a positive value moves the catapult outward on either
  // side.
  static constexpr float CTP_OFFSET_X = 0.0f;
  // Drawn height of both floor and ceiling; their colliders keep their own heights.
  static constexpr float WALL_BOTTOM_SPRITE_HEIGHT = 6.32f;
  static constexpr float CLAMP_X = 3.0f;
  static constexpr float CAMERA_OFFSET_X = 0.5f;
  // Gap between x 0 and the near edge of the craft area.
  static constexpr float CRAFT_AREA_OFFSET_X = 1.0f;
  static constexpr const char* CRYSTAL_PREFAB = "Prefabs/Crystal";

  using SoundActionFunc = std::function<SoundAction*()>;

  // Finds the scene objects in the active scene; throws std::out_of_range for a missing one
  // (the catapult "ctp" is optional).
  FieldInitializer(std::shared_ptr<TeamDto> teamDto, float absDefenceWallPosX,
                   SoundActionFunc soundActionFunc,
                   std::optional<engine::Observable<engine::Unit>> onInspector = std::nullopt);

  // Run it once per field, since it mirrors the catapult relative to its current scale.
  engine::Task<void> ExecAsync();

  // Not owned, and not cleared when the crystal is destroyed; check the object's lifetime before
  // using a kept pointer.
  engine::GameObject* Crystal() const { return crystal_; }
  engine::Vector3 CrystalPos() const { return crystalPos_; }
  float CtpPosX() const { return ctpPosX_; }
  float LeftWallPosX() const { return leftWallPosX_; }
  float RightWallPosX() const { return rightWallPosX_; }
  float LeftWallMinX() const { return leftWallPosX_ - CLAMP_X; }
  // Lies outside the right wall: a wall at 6.5 gives 9.5.
  float RightWallMinX() const { return rightWallPosX_ + CLAMP_X; }
  // Both corners are meaningful only after ExecAsync has finished.
  engine::Vector2 CraftAreaMinPos() const { return craftAreaMinPos_; }
  engine::Vector2 CraftAreaMaxPos() const { return craftAreaMaxPos_; }

 private:
  float Side() const;
  void PlaceWalls();
  void SizeFloorAndCeiling();
  engine::Task<void> SpawnCrystalAsync();
  void SetupCrystal(engine::GameObject& crystal);
  void ComputeCraftArea();

  std::shared_ptr<TeamDto> teamDto_;
  float absDefenceWallPosX_;
  // Called when the crystal is destroyed, not during the layout; may be empty.
  SoundActionFunc soundActionFunc_;
  std::optional<engine::Observable<engine::Unit>> onInspector_;
  engine::GameObject* wallTop_;
  engine::GameObject* wallBottom_;
  engine::GameObject* wallLeft_;
  engine::GameObject* wallRight_;
  engine::GameObject* background_;
  // Null when the scene has no catapult, in which case PlaceWalls moves just the walls.
  engine::GameObject* ctp_;
  engine::Vector3 crystalPos_;
  float ctpPosX_ = 0.0f;
  float leftWallPosX_ = 0.0f;
  float rightWallPosX_ = 0.0f;
  engine::GameObject* crystal_ = nullptr;
  engine::Vector2 craftAreaMinPos_;
  engine::Vector2 craftAreaMaxPos_;
};
