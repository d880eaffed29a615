#include "battle/scene/BattleFieldLayout.h"

#include <string>
#include <vector>

#include "battle/catapult/CatapultStand.h"
#include "battle/catapult/CtpMagazine.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/field/CameraBackgroundFitter.h"
#include "battle/field/FieldInitializer.h"
#include "battle/field/TiledPicture.h"
#include "battle/field/Zoom.h"
#include "battle/scene/BattleSceneArt.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "shell/LayerName.h"
#include "shell/TagName.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The middle of the battle field, between the defence wall and the catapult's wall.
constexpr float kFieldCentreX =
    (FieldInitializer::OFFENCE_WALL_POS_X - FieldInitializer::TEMP_FIELD_SIZE) / 2.0f;
constexpr float kWallThickness = 1.0f;
// A pinch stays within the floor and the ceiling's sight.
constexpr float kMinZoomSize = 4.0f;
constexpr float kMaxZoomSize = 8.0f;
constexpr float kWallColliderHeight = 40.0f;
constexpr float kRampartHeight = 2.0f;
constexpr float kSlabThickness = 2.0f;
// Up to y 10: the top of the view zoomed fully out, the floor where it shows at the start.
constexpr float kBackdropHeight = 13.0f;
// The backdrop is laid out 2 × TEMP_FIELD_SIZE wide; drawn this much wider it covers the view at
// every zoom the drag bounds allow, also under the slider's strip at the right edge.
constexpr float kBackdropStretchX = 1.3f;
constexpr float kStandWidth = 2.0f;
constexpr engine::Color kSkyColor{0.29f, 0.53f, 0.85f, 1.0f};
constexpr engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

// Drawing order: sky, backdrop, walls, floor, then the battle's own objects (0 and up).
enum Order {
  kSky = -200,
  kBackdrop = -100,
  kWalls = -20,
  kSlabs = -10,
  kStand = 4,
  kCatapult,
  kArm,
  kDots = 30
};

engine::SpriteRenderer& AddPicture(GameObject& object, BattleSceneArt::Picture picture, int order) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(std::move(picture));
  renderer.SetSortingOrder(order);
  return renderer;
}

void AddCamera(engine::Scene& scene) {
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag(TagName::MainCamera);
  // z = -10 keeps the camera in front of the pictures, which lie at z = 0.
  camera.transform().SetPosition({0.0f, BattleFieldLayout::CAMERA_Y, -10.0f});
  auto& lens = camera.AddComponent<engine::Camera>();
  lens.SetOrthographicSize(BattleFieldLayout::ORTHOGRAPHIC_SIZE);
  lens.SetBackgroundColor(kSkyColor);
  auto& zoom = camera.AddComponent<Zoom>();
  zoom.minSize = kMinZoomSize;
  zoom.maxSize = kMaxZoomSize;
}

// A floor or ceiling slab: its collider lies beyond `y`, on the side `outward` (−1 down, +1 up).
void AddSlab(GameObject& walls, const char* name, float y, float outward) {
  GameObject& slab = walls.scene().CreateObject(name, &walls);
  slab.transform().SetPosition({kFieldCentreX, y, 0.0f});
  slab.SetLayer(LayerName::WallBottom);
  auto& collider = slab.AddComponent<engine::BoxCollider2D>();
  collider.SetSize({1.0f, kSlabThickness});
  collider.SetOffset({0.0f, outward * kSlabThickness / 2.0f});
  auto& picture = AddPicture(slab, BattleSceneArt::GroundTile(), kSlabs);
  // The ceiling is open sky: its picture is laid out like the floor's but not seen.
  if (outward > 0)
    picture.SetColor(kClear);
  slab.AddComponent<TiledPicture>();
}

// The collider reaches far above the ceiling; the picture is a low rampart on the floor.
void AddSideWall(GameObject& walls, const char* name) {
  GameObject& wall = walls.scene().CreateObject(name, &walls);
  // Both side walls are created at x = 0; this function settles their height alone.
  wall.transform().SetPosition({0.0f, BattleFieldLayout::FLOOR_Y, 0.0f});
  auto& collider = wall.AddComponent<engine::BoxCollider2D>();
  collider.SetSize({kWallThickness, kWallColliderHeight});
  // Raised by half its height, the collider stands on the floor and spans -3 to 37.
  collider.SetOffset({0.0f, kWallColliderHeight / 2.0f});
  AddPicture(wall, BattleSceneArt::WallTile(), kWalls);
  wall.AddComponent<TiledPicture>().SetSize({kWallThickness, kRampartHeight});
}

void AddBackgrounds(engine::Scene& scene) {
  GameObject& backgrounds = scene.CreateObject("Backgrounds");
  GameObject& sky = scene.CreateObject("Sky", &backgrounds);
  sky.AddComponent<CameraBackgroundFitter>(AddPicture(sky, BattleSceneArt::Sky(), kSky));
  GameObject& backdrop = scene.CreateObject("Background", &backgrounds);
  backdrop.transform().SetPosition(
      {kFieldCentreX, BattleFieldLayout::FLOOR_Y + kBackdropHeight / 2.0f, 0.0f});
  backdrop.transform().SetLocalScale({kBackdropStretchX, 1.0f, 1.0f});
  AddPicture(backdrop, BattleSceneArt::Backdrop(), kBackdrop);
  backdrop.AddComponent<TiledPicture>(engine::SpriteDrawMode::Stretched)
      .SetSize({2 * FieldInitializer::TEMP_FIELD_SIZE, kBackdropHeight});
  GameObject& walls = scene.CreateObject("walls", &backgrounds);
  AddSlab(walls, "wall_top", BattleFieldLayout::CEILING_Y, 1.0f);
  AddSlab(walls, "wall_bottom", BattleFieldLayout::FLOOR_Y, -1.0f);
  AddSideWall(walls, "wall_left");
  AddSideWall(walls, "wall_right");
}

std::vector<GameObject*> AddTrackDots(engine::Scene& scene) {
  GameObject& parent = scene.CreateObject("BulletTracks");
  std::vector<GameObject*> dots;
  for (int i = 0; i < BattleFieldLayout::TRACK_DOTS; ++i) {
    GameObject& dot = scene.CreateObject("Dot" + std::to_string(i), &parent);
    AddPicture(dot, BattleSceneArt::TrackDot(), kDots);
    // Starts hidden to match AimPreview, whose shown_ begins as false: a dot left active would
    // stay visible until the first press was released.
    dot.SetActive(false);
    dots.push_back(&dot);
  }
  return dots;
}

// The catapult's origin is the middle of its picture, so the height limits keep it between the
// floor and the ceiling.
CtpShootCtl& AddCatapult(engine::Scene& scene, const std::vector<GameObject*>& dots) {
  const BattleSceneArt::Picture body = BattleSceneArt::CatapultBody();
  const Vector2 size = body->worldSize();
  GameObject& ctp = scene.CreateObject("ctp");
  ctp.transform().SetPosition(
      {FieldInitializer::OFFENCE_WALL_POS_X, BattleFieldLayout::FLOOR_Y + size.y / 2.0f, 0.0f});
  GameObject& picture = scene.CreateObject("Body", &ctp);
  picture.transform().SetLocalPosition({0.0f, -size.y / 2.0f, 0.0f});
  AddPicture(picture, body, kCatapult);
  // After the body, which stays the catapult's first picture (its height sets the slider's range).
  GameObject& stand = scene.CreateObject("Stand", &ctp);
  auto& trestle = AddPicture(stand, BattleSceneArt::CatapultStand(), kStand);
  trestle.SetDrawMode(engine::SpriteDrawMode::Tiled);
  ctp.AddComponent<CatapultStand>(trestle, BattleFieldLayout::FLOOR_Y, size.y / 2.0f, kStandWidth);
  // The axle sits 70 of the body's 160 pixels from its left and 22 from its top.
  GameObject& nose = scene.CreateObject("Nose", &ctp);
  nose.transform().SetLocalPosition(
      {size.x * (70.0f / 160.0f - 0.5f), size.y * (0.5f - 22.0f / 112.0f), 0.0f});
  GameObject& arm = scene.CreateObject("Arm", &nose);
  arm.transform().SetLocalRotationZ(180.0f);
  AddPicture(arm, BattleSceneArt::CatapultArm(), kArm);
  return ctp.AddComponent<CtpShootCtl>(nose.transform(), dots);
}

}  // namespace

BattleFieldLayout BattleFieldLayout::Build(engine::Scene& scene) {
  AddCamera(scene);
  AddBackgrounds(scene);
  BattleFieldLayout layout;
  layout.trackDots = AddTrackDots(scene);
  layout.catapult = &AddCatapult(scene, layout.trackDots);
  layout.catapultRightX =
      FieldInitializer::OFFENCE_WALL_POS_X + BattleSceneArt::CatapultBody()->worldSize().x / 2.0f;
  layout.magazine = &layout.catapult->gameObject().AddComponent<CtpMagazine>(*layout.catapult);
  layout.fortress = &scene.CreateObject("Fortress");
  return layout;
}
