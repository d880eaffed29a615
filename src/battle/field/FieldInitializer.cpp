/*
 * Lays out the battle field for one side: collision rules, walls, floor and ceiling, the crystal
 * and the craft area. The constructor looks up the scene objects and computes the x positions,
 * mirrored by the side's direction; nothing is moved until ExecAsync. Its steps depend on their
 * order, since the craft area is measured from the spawned crystal. The catapult is the one scene
 * object that may be absent.
 */
#include "battle/field/FieldInitializer.h"

#include <stdexcept>
#include <utility>

#include "battle/TeamDto.h"
#include "battle/field/BattleCollisionMatrix.h"
#include "battle/field/EnsureComponent.h"
#include "battle/field/TiledPicture.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/CrystalVars.h"
#include "gamedata/MetaDto.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "shell/SoundAction.h"

namespace {

// Asked anew at each call, so the constructor finds its objects only while the battle scene is the
// active one.
engine::Scene& ActiveScene() {
  return engine::Engine::Current().scenes().activeScene();
}

// Throws std::out_of_range with the object's name when the component is missing, so callers use
// the result without a null check.
template <class T>
T& Require(engine::GameObject& object) {
  T* component = object.GetComponent<T>();
  if (!component)
    throw std::out_of_range(object.name() + " に部品がありません。");
  return *component;
}

void SetX(engine::GameObject& object, float x) {
  engine::Vector3 p = object.transform().position();
  p.x = x;
  object.transform().SetPosition(p);
}

}  // namespace

FieldInitializer::FieldInitializer(std::shared_ptr<TeamDto> teamDto, float absDefenceWallPosX,
                                   SoundActionFunc soundActionFunc,
                                   std::optional<engine::Observable<engine::Unit>> onInspector)
    : teamDto_(std::move(teamDto)),
      absDefenceWallPosX_(absDefenceWallPosX),
      soundActionFunc_(std::move(soundActionFunc)),
      onInspector_(std::move(onInspector)),
      wallTop_(&ActiveScene().Get("Backgrounds/walls/wall_top")),
      wallBottom_(&ActiveScene().Get("Backgrounds/walls/wall_bottom")),
      wallLeft_(&ActiveScene().Get("Backgrounds/walls/wall_left")),
      wallRight_(&ActiveScene().Get("Backgrounds/walls/wall_right")),
      background_(&ActiveScene().Get("Backgrounds/Background")),
      ctp_(ActiveScene().Find("ctp")) {
  const float a = Side();
  const float w = absDefenceWallPosX_;
  // With w 20 and an offset of 2, the crystal stands at x -18 for side 1 and at 18 for side -1, at
  // the height of the floor object.
  crystalPos_ = {-a * (w - teamDto_->CrystalPosOffset().x), wallBottom_->transform().position().y,
                 0.0f};
  // Side 1 has its defence wall on the left and the offence wall on the right; side -1 swaps them.
  // With w 20 the defence wall is at -20 or 20, and left stays the smaller x as long as both
  // distances are positive.
  leftWallPosX_ = a > 0 ? -a * w : a * OFFENCE_WALL_POS_X;
  rightWallPosX_ = a > 0 ? a * OFFENCE_WALL_POS_X : -a * w;
  ctpPosX_ = a * (OFFENCE_WALL_POS_X + CTP_OFFSET_X);
}

float FieldInitializer::Side() const {
  // A direction with x exactly 0 counts as side -1.
  return teamDto_->Direction().x > 0 ? 1.0f : -1.0f;
}

engine::Task<void> FieldInitializer::ExecAsync() {
  BattleCollisionMatrix::Apply();
  PlaceWalls();
  SizeFloorAndCeiling();
  // Has to finish before the next step, because crystal_ is set at its end and ComputeCraftArea
  // dereferences it.
  co_await SpawnCrystalAsync();
  ComputeCraftArea();
}

void FieldInitializer::PlaceWalls() {
  SetX(*wallLeft_, leftWallPosX_);
  SetX(*wallRight_, rightWallPosX_);
  if (!ctp_)
    return;
  SetX(*ctp_, ctpPosX_);
  engine::Vector3 scale = ctp_->transform().localScale();
  // Mirrors the catapult for side -1 by the sign of its scale and keeps its size. Running this
  // twice on the same catapult would turn it back.
  scale.x *= Side();
  ctp_->transform().SetLocalScale(scale);
}

void FieldInitializer::SizeFloorAndCeiling() {
  const float w = absDefenceWallPosX_;
  for (engine::GameObject* wall : {wallBottom_, wallTop_}) {
    auto& collider = Require<engine::BoxCollider2D>(*wall);
    // With w 20 the collider is 45 wide and the picture 55. The collider keeps its own height,
    // while the picture's is set from the constant.
    collider.SetSize({2 * w + 5, collider.size().y});
    Require<TiledPicture>(*wall).SetSize({2 * w + 15, WALL_BOTTOM_SPRITE_HEIGHT});
  }
  auto& backdrop = Require<TiledPicture>(*background_);
  // Only the width follows the field; the height set in the scene is kept.
  backdrop.SetSize({2 * w, backdrop.size().y});
}

engine::Task<void> FieldInitializer::SpawnCrystalAsync() {
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  std::shared_ptr<engine::Template> prefab = co_await assets.LoadTemplateAsync(CRYSTAL_PREFAB);
  engine::GameObject& crystal = prefab->Instantiate();
  crystal.transform().SetPosition(crystalPos_);
  crystal.transform().SetRotationZ(0.0f);
  SetupCrystal(crystal);
  crystal_ = &crystal;
}

void FieldInitializer::SetupCrystal(engine::GameObject& crystal) {
  const CrystalMeta& meta = teamDto_->MetaDto()->CrystalMeta;
  std::weak_ptr<void> alive = crystal.lifetime();
  engine::GameObject* object = &crystal;
  SoundActionFunc sound = soundActionFunc_;
  // Captures copies and not this, so the callback does not depend on the initializer still
  // existing. The weak token tells whether the raw pointer may still be used.
  auto onDestroy = [alive, object, sound] {
    // The player is fetched when the crystal falls, not at setup; both an empty function and a
    // null result mean no sound.
    if (SoundAction* player = sound ? sound() : nullptr)
      player->BlockDestroy();
    if (!alive.expired())
      object->scene().Destroy(*object);
  };
  EnsureComponent<UnitStatus>(crystal).Setup(meta.HP, onDestroy, meta.Level, onInspector_);
  EnsureComponent<CrystalVars>(crystal).Setup();
  // The layer decides, through the collision matrix applied earlier, what the crystal touches.
  crystal.SetLayer(teamDto_->AllyFacilityLayer());
}

void FieldInitializer::ComputeCraftArea() {
  const float c = Require<engine::BoxCollider2D>(*crystal_).size().x;
  const float floorY = wallBottom_->transform().position().y;
  const float ceilingY = wallTop_->transform().position().y;
  if (Side() > 0) {
    // Leaves one crystal width free beside the defence wall: a wall at -20 and a crystal 3 wide
    // start the area at -17. The other end stops CRAFT_AREA_OFFSET_X short of x 0.
    craftAreaMinPos_ = {leftWallPosX_ + c, floorY};
    craftAreaMaxPos_ = {-CRAFT_AREA_OFFSET_X, ceilingY};
  } else {
    craftAreaMinPos_ = {CRAFT_AREA_OFFSET_X, floorY};
    // The mirror image: the wall is now on the right, so the crystal's width is taken off the
    // maximum, and min still holds the smaller x.
    craftAreaMaxPos_ = {rightWallPosX_ - c, ceilingY};
  }
}
