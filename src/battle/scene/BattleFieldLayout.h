// The battle's world objects: the camera, the backdrops, the floor, ceiling and side walls, the
// player's catapult and the parent of the enemy fortress.
//
//   Main Camera                     panned by DragCamera
//   Backgrounds/Sky                 fills the view (CameraBackgroundFitter)
//   Backgrounds/Background          hills and clouds over the field
//   Backgrounds/walls/wall_top, wall_bottom, wall_left, wall_right
//   ctp                             CtpShootCtl, CtpMagazine; Body, Nose/Arm
//   BulletTracks/Dot0..             the preview dots, shown while aiming
//   Fortress                        the enemy's blocks are created under it
#pragma once

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class CtpMagazine;
class CtpShootCtl;

struct BattleFieldLayout {
  static constexpr float ORTHOGRAPHIC_SIZE = 6.0f;
  // The ground line of the stored fortresses.
  static constexpr float FLOOR_Y = -3.0f;
  static constexpr float CEILING_Y = 6.5f;
  // The floor shows a little above the spawn panel.
  static constexpr float CAMERA_Y = 0.2f;
  static constexpr int TRACK_DOTS = 14;

  CtpShootCtl* catapult = nullptr;
  std::vector<engine::GameObject*> trackDots;
  CtpMagazine* magazine = nullptr;
  engine::GameObject* fortress = nullptr;
  // The right edge of the catapult's body, in world x.
  float catapultRightX = 0.0f;

  static BattleFieldLayout Build(engine::Scene& scene);
};
