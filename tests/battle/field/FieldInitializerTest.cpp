/*
 * Builds a small field by hand, lets FieldInitializer lay it out for one team and reads back
 * positions, sizes and the crystal. SetUp creates the objects under the paths the initializer
 * looks up and registers the crystal's template, which must be there before Exec. Exec builds an
 * initializer, runs frames until ExecAsync is done and keeps the object in field_. The walls are
 * required as soon as the initializer is constructed, whereas the catapult may be absent.
 */
#include "battle/field/FieldInitializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "battle/TeamDto.h"
#include "battle/field/TiledPicture.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/CrystalVars.h"
#include "gamedata/MetaDto.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider2D.h"

namespace {

// Not a round number, so that its share in the craft area's edge shows up in the expected values.
constexpr float kCrystalWidth = 1.2f;
constexpr float kFloorY = -4.0f;
constexpr float kCeilingY = 12.0f;

// A field scene with its walls, floor, ceiling, backdrop and catapult, and the crystal template.
class FieldScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InstallAppSystems(engine_);
    engine::GameObject& walls = scene().CreateObject("walls", &scene().CreateObject("Backgrounds"));
    AddWall(walls, "wall_top", kCeilingY);
    AddWall(walls, "wall_bottom", kFloorY);
    // Both side walls start at x = 0, so the places they are found at later come from the
    // initializer.
    AddWall(walls, "wall_left", 3.0f);
    AddWall(walls, "wall_right", 3.0f);
    engine::GameObject& background =
        scene().CreateObject("Background", &scene().Get("Backgrounds"));
    // The height of 20 has to survive the layout; only the width is fitted to the field.
    background.AddComponent<TiledPicture>().SetSize({10.0f, 20.0f});
    ctp_ = &scene().CreateObject("ctp");
    engine_.GetSystem<engine::Assets>().RegisterTemplate(
        FieldInitializer::CRYSTAL_PREFAB, [](engine::GameObject& root) {
          root.AddComponent<engine::BoxCollider2D>().SetSize({kCrystalWidth, 2.0f});
        });
  }

  void AddWall(engine::GameObject& walls, const std::string& name, float y) {
    engine::GameObject& wall = scene().CreateObject(name, &walls);
    wall.transform().SetPosition({0.0f, y, 0.0f});
    // Floor, ceiling and side walls all start as the same 1 × 2 box, so any later difference is
    // the layout's work.
    wall.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 2.0f});
    wall.AddComponent<TiledPicture>();
  }

  // The reference stays valid until the next call, which replaces field_ and destroys the earlier
  // initializer.
  FieldInitializer& Exec(std::shared_ptr<TeamDto> team) {
    field_ = std::make_unique<FieldInitializer>(std::move(team), FieldInitializer::TEMP_FIELD_SIZE,
                                                [] { return nullptr; });
    engine::Task<void> exec = field_->ExecAsync();
    // A handful of frames is enough for the crystal to load; the limit keeps a stuck task from
    // hanging the test.
    for (int i = 0; i < 5 && !exec.IsCompleted(); ++i)
      engine_.RunFrame();
    EXPECT_TRUE(exec.IsCompleted());
    exec.Result();
    return *field_;
  }

  engine::Scene& scene() { return engine_.scenes().activeScene(); }
  float X(const char* path) { return scene().Get(path).transform().position().x; }

  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  engine::GameObject* ctp_ = nullptr;
  std::unique_ptr<FieldInitializer> field_;
};

struct SideLayout {
  const char* name;
  // A plain function pointer, which the lambdas below convert to because they capture nothing;
  // each case makes its own team.
  std::shared_ptr<TeamDto> (*team)();
  float leftWall, rightWall, crystalX, ctpX, ctpScaleX, craftMinX, craftMaxX;
};

TEST_F(FieldScene, LaysOutEitherSideMirrored) {
  // The ally row is the enemy row with its signs turned and left and right swapped. For the enemy
  // the craft area starts one crystal width inside the wall, at -15.5 + 1.2 = -14.3, and ends at
  // -1; for the ally it runs from 1 to 14.3.
  const SideLayout cases[] = {
      {"enemy", []() -> std::shared_ptr<TeamDto> { return std::make_shared<EnemyTeamDto>(); },
       -15.5f, 6.5f, -15.0f, 6.5f, 1.0f, -15.5f + kCrystalWidth, -1.0f},
      {"ally", []() -> std::shared_ptr<TeamDto> { return std::make_shared<AllyTeamDto>(); }, -6.5f,
       15.5f, 15.0f, -6.5f, -1.0f, 1.0f, 15.5f - kCrystalWidth},
  };
  for (const SideLayout& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one catapult, and the ally side flips it, so each starts from an unflipped
    // one.
    ctp_->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    std::shared_ptr<TeamDto> team = c.team();
    FieldInitializer& field = Exec(team);
    EXPECT_FLOAT_EQ(X("Backgrounds/walls/wall_left"), c.leftWall);
    EXPECT_FLOAT_EQ(X("Backgrounds/walls/wall_right"), c.rightWall);
    // Both outer limits lie 3 units beyond their wall: -18.5 and 9.5 for the enemy.
    EXPECT_FLOAT_EQ(field.LeftWallMinX(), c.leftWall - 3.0f);
    EXPECT_FLOAT_EQ(field.RightWallMinX(), c.rightWall + 3.0f);
    EXPECT_FLOAT_EQ(X("ctp"), c.ctpX);
    EXPECT_FLOAT_EQ(ctp_->transform().localScale().x, c.ctpScaleX);
    ASSERT_NE(field.Crystal(), nullptr);
    const engine::Vector3 crystal = field.Crystal()->transform().position();
    EXPECT_FLOAT_EQ(crystal.x, c.crystalX);
    // The crystal stands at the height of the floor object.
    EXPECT_FLOAT_EQ(crystal.y, kFloorY);
    EXPECT_EQ(field.Crystal()->layer(), team->AllyFacilityLayer());
    EXPECT_EQ(field.Crystal()->GetComponent<UnitStatus>()->HP().Value(),
              team->MetaDto()->CrystalMeta.HP);
    EXPECT_NE(field.Crystal()->GetComponent<CrystalVars>(), nullptr);
    EXPECT_FLOAT_EQ(field.CraftAreaMinPos().x, c.craftMinX);
    EXPECT_FLOAT_EQ(field.CraftAreaMinPos().y, kFloorY);
    EXPECT_FLOAT_EQ(field.CraftAreaMaxPos().x, c.craftMaxX);
    EXPECT_FLOAT_EQ(field.CraftAreaMaxPos().y, kCeilingY);
  }
}

TEST_F(FieldScene, SizesFloorCeilingAndBackdropToTheField) {
  Exec(std::make_shared<EnemyTeamDto>());
  for (const char* path : {"Backgrounds/walls/wall_top", "Backgrounds/walls/wall_bottom"}) {
    SCOPED_TRACE(path);
    engine::GameObject& wall = scene().Get(path);
    // The collider becomes as long as the field needs but keeps the thickness of 2 from SetUp,
    // while the picture is given both a width and a height of its own.
    EXPECT_FLOAT_EQ(wall.GetComponent<engine::BoxCollider2D>()->size().x, 36.0f);
    EXPECT_FLOAT_EQ(wall.GetComponent<engine::BoxCollider2D>()->size().y, 2.0f);
    EXPECT_FLOAT_EQ(wall.GetComponent<TiledPicture>()->size().x, 46.0f);
    EXPECT_FLOAT_EQ(wall.GetComponent<TiledPicture>()->size().y, 6.32f);
  }
  const engine::Vector2 backdrop =
      scene().Get("Backgrounds/Background").GetComponent<TiledPicture>()->size();
  EXPECT_FLOAT_EQ(backdrop.x, 31.0f);
  EXPECT_FLOAT_EQ(backdrop.y, 20.0f);
}

TEST_F(FieldScene, CrystalGoesWhenItsHitPointsRunOut) {
  FieldInitializer& field = Exec(std::make_shared<EnemyTeamDto>());
  // Watches the crystal without keeping it alive; after the next frame the pointer itself may no
  // longer be used.
  std::weak_ptr<void> alive = field.Crystal()->lifetime();
  // Far more than the crystal's hit points, whatever the team's data gives it.
  field.Crystal()->GetComponent<UnitStatus>()->TakeDamage(100000);
  // The removal is complete only once a frame has run.
  engine_.RunFrame();
  EXPECT_TRUE(alive.expired());
}

TEST_F(FieldScene, MissingWallFailsButMissingCatapultDoesNot) {
  scene().Destroy(*ctp_);
  // A frame has to pass before the destroyed catapult is really gone from the scene.
  engine_.RunFrame();
  EXPECT_NO_THROW(Exec(std::make_shared<EnemyTeamDto>()));
  scene().Destroy(scene().Get("Backgrounds/walls/wall_left"));
  engine_.RunFrame();
  // The constructor alone must throw, because it already looks the walls up; ExecAsync is never
  // reached.
  EXPECT_THROW(FieldInitializer(std::make_shared<EnemyTeamDto>(), 15.5f, nullptr),
               std::out_of_range);
}

}  // namespace
