// A headless battle for the unit kinds: the attacking side walks toward negative x on a floor
// at y = 0, the field laid out as in a battle, every unit template registered. Units are made
// from their real templates and released as a carrier releases them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/field/FieldInitializer.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/templates/UnitTemplates.h"
#include "battle/unit/CharacterMovementCtl.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "fortress/battle/BlockVars.h"
#include "fortress/battle/CrystalVars.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Physics2D.h"
#include "shell/LayerName.h"
#include "shell/TagName.h"

namespace kinds_test {

inline TeamValues AttackerValues() {
  TeamValues v;
  v.team = Team::Ally;
  v.direction = {-1.0f, 0.0f};
  v.layer = LayerName::Ally;
  v.enemyLayerMask = LayerName::EnemyMask | LayerName::EnemyBlockerMask;
  v.allyBlockerLayer = LayerName::AllyBlocker;
  v.allyFacilityLayer = LayerName::AllyFacility;
  v.enemyFacilityLayer = LayerName::EnemyFacility;
  v.enemyFacilityLayerMask = LayerName::EnemyFacilityMask;
  v.allyBulletLayer = LayerName::AllyBullet;
  v.allyWeaponLayer = LayerName::AllyWeapon;
  return v;
}

inline TeamValues DefenderValues() {
  TeamValues v = AttackerValues();
  v.team = Team::Enemy;
  v.direction = {1.0f, 0.0f};
  v.layer = LayerName::Enemy;
  return v;
}

class KindFixture : public ::testing::Test {
 protected:
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  StoredTeamDto side{AttackerValues()};
  std::shared_ptr<SpawnPanelModel> panel = SpawnPanelModel::Create();

  KindFixture() {
    engine::InstallAppSystems(engine);
    StateObserver::Reset();
    Destroyer::Reset();
    StateObserver::Instance().SetSpawnPanelModel(panel);
    panel->AddItem({std::make_shared<BarbarianMeta>(), 5});
    RegisterUnitTemplates(engine.GetSystem<engine::Assets>());
    engine::GameObject& floor = scene().CreateObject("Floor");
    floor.SetLayer(LayerName::WallBottom);
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider2D>().SetSize({60.0f, 1.0f});
    LayOutField();
  }

  engine::Scene& scene() { return engine.scenes().activeScene(); }

  // A meta that lives as long as the test, with the kind's construction values.
  template <class Meta>
  Meta& NewMeta() {
    auto meta = std::make_unique<Meta>();
    Meta& ref = *meta;
    metas_.push_back(std::move(meta));
    return ref;
  }

  // The kind's unit from its template, set up at `at` and released there.
  template <class Ctl = CharacterMovementCtl>
  Ctl& Launch(const AbsUnitMeta& meta, engine::Vector3 at, bool flying = false) {
    auto& assets = engine.GetSystem<engine::Assets>();
    engine::GameObject& unit = assets.Instantiate(meta.PrefabPath());
    unit.transform().SetPosition(at);
    engine::GameObject& soul = assets.Instantiate(meta.SoulPrefabPath());
    soul.SetActive(false);
    Ctl* ctl = unit.GetComponent<Ctl>();
    if (!ctl)
      throw std::logic_error(meta.PrefabPath() + " carries another behaviour");
    ctl->Setup(side, meta, &soul);
    unit.SetActive(false);
    unit.SetActive(true);
    if (flying)
      ctl->SetupForFly();
    return *ctl;
  }

  // A plain body of the other side with hit points: on the enemy layer, standing on the floor
  // or, when `floating`, held at its height.
  UnitStatus& EnemyUnit(engine::Vector3 at, int hp, bool floating = false) {
    return Figure(LayerName::Enemy, at, hp, floating);
  }
  UnitStatus& AllyUnit(engine::Vector3 at, int hp) {
    return Figure(LayerName::Ally, at, hp, false);
  }

  // A piece of the defender: a block centred on its position, a crystal standing on it.
  UnitStatus& Piece(ObjType type, engine::Vector3 at, int hp, engine::Vector2 size = {1.0f, 1.0f}) {
    engine::GameObject& piece = scene().CreateObject("Piece");
    piece.SetLayer(LayerName::EnemyFacility);
    piece.transform().SetPosition(at);
    auto& box = piece.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    auto& status = piece.AddComponent<UnitStatus>();
    status.Setup(
        hp, [&piece] { piece.scene().Destroy(piece); }, 1);
    switch (type) {
      case ObjType::Crystal:
      case ObjType::MiniCrystal:
        piece.SetTag(type == ObjType::Crystal ? TagName::Crystal : TagName::MiniCrystal);
        box.SetOffset({0.0f, size.y / 2.0f});
        if (type == ObjType::Crystal)
          piece.AddComponent<CrystalVars>().Setup();
        else
          piece.AddComponent<MiniCrystalVars>().Setup();
        break;
      case ObjType::WeaponBlock:
        piece.AddComponent<WeaponBlockVars>().SetUnitStatus(&status);
        break;
      default: {
        auto& vars = piece.AddComponent<BlockVars>();
        vars.SetUnitStatus(&status);
        vars.SetObjType(type);
      }
    }
    return status;
  }

  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
      engine.RunFrame();
  }
  // Runs until `done` holds, at most `seconds`; true when it held.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0) && !done(); ++i)
      engine.RunFrame();
    return done();
  }

 private:
  UnitStatus& Figure(int layer, engine::Vector3 at, int hp, bool floating) {
    engine::GameObject& figure = scene().CreateObject("Figure");
    figure.SetLayer(layer);
    figure.transform().SetPosition(at);
    auto& rb = figure.AddComponent<engine::Rigidbody2D>();
    rb.SetFreezeRotation(true);
    if (floating) {
      rb.SetGravityScale(0.0f);
      rb.SetFreezePositionY(true);
    }
    auto& box = figure.AddComponent<engine::BoxCollider2D>();
    box.SetSize({0.4f, 0.8f});
    box.SetOffset({0.0f, 0.4f});
    auto& status = figure.AddComponent<UnitStatus>();
    status.Setup(
        hp, [&figure] { figure.scene().Destroy(figure); }, 1);
    figure.AddComponent<UnitVars>().Setup(figureMeta_);
    return status;
  }

  // The walls of a battle; the field initializer reads them (the defender's view: the field
  // runs from -15.5 to 6.5).
  void LayOutField() {
    engine::GameObject& backgrounds = scene().CreateObject("Backgrounds");
    engine::GameObject& walls = scene().CreateObject("walls", &backgrounds);
    for (const char* name : {"wall_top", "wall_bottom", "wall_left", "wall_right"})
      scene().CreateObject(name, &walls);
    scene().CreateObject("Background", &backgrounds);
    StateObserver::Instance().SetFieldInitializer(std::make_shared<FieldInitializer>(
        std::make_shared<StoredTeamDto>(DefenderValues()), FieldInitializer::TEMP_FIELD_SIZE,
        [] { return nullptr; }));
  }

  BarbarianMeta figureMeta_;
  std::vector<std::unique_ptr<AbsUnitMeta>> metas_;
};

}  // namespace kinds_test
