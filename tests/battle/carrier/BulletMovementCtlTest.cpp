/*
 * Checks a cannon ball that homes on one target: it ignores whatever else it touches, damages the
 * target on arrival and explodes early if either end of its flight disappears. The fixture builds
 * units, a decoy block and the ball by hand in a headless scene. Explosions are counted by the
 * effect template's builder, and the ball's position is recorded as it is destroyed, since it
 * cannot be asked afterwards.
 */
#include "battle/carrier/BulletMovementCtl.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "fortress/battle/BlockVars.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Physics2D.h"
#include "shell/LayerName.h"

using namespace engine;

namespace {

struct BallFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  AllyTeamDto side;
  CannonMeta cannonMeta;
  int explosions = 0;
  Vector3 explodedAt;

  BallFixture() {
    InstallAppSystems(engine);
    cannonMeta.SetAttackPower(30);
  }

  Scene& scene() { return engine.scenes().activeScene(); }

  // Builds cannons and targets alike, all with the cannon's meta; only place and hit points
  // differ. Zero gravity keeps them at the height the ball is aimed along.
  UnitVars& Unit(Vector3 at, int hp) {
    GameObject& unit = scene().CreateObject("Unit");
    unit.transform().SetPosition(at);
    auto& rb = unit.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    unit.AddComponent<BoxCollider2D>().SetSize({0.5f, 1.0f});
    unit.AddComponent<UnitStatus>().Setup(
        hp, [] {}, 1);
    auto& vars = unit.AddComponent<UnitVars>();
    vars.Setup(cannonMeta);
    return vars;
  }

  UnitStatus& Block(Vector3 at, int hp) {
    GameObject& block = scene().CreateObject("Block");
    block.SetLayer(LayerName::EnemyFacility);
    block.transform().SetPosition(at);
    block.AddComponent<BoxCollider2D>().SetSize({0.5f, 4.0f});
    auto& status = block.AddComponent<UnitStatus>();
    status.Setup(
        hp, [] {}, 1);
    block.AddComponent<BlockVars>().SetUnitStatus(&status);
    return status;
  }

  BulletMovementCtl& Fire(UnitVars& cannon, Transform& target) {
    GameObject& ball = scene().CreateObject("Ball");
    ball.transform().SetPosition(cannon.CenterPos());
    ball.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    auto& trigger = ball.AddComponent<CircleCollider2D>();
    trigger.SetRadius(0.2f);
    trigger.SetIsTrigger(true);
    auto& ctl = ball.AddComponent<BulletMovementCtl>();
    // The builder runs once for each instance made, so the counter equals the number of
    // explosions.
    ctl.explosionEffectPrefab =
        std::make_shared<Template>("Effects/Boom", [this](GameObject&) { ++explosions; });
    ctl.Setup(side, cannonMeta, target, cannon);
    // The callback captures the fixture and the ball by reference, so it relies on the ball still
    // being readable while it is destroyed.
    ball.OnDestroyed([this, &ball] { explodedAt = ball.transform().position(); });
    return ctl;
  }

  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(BallFixture, HomesOnItsTargetPastOtherObjectsAndDealsTheCannonsAttackPower) {
  UnitVars& cannon = Unit({4.0f, 0.0f, 0.0f}, 100);
  // The decoy is 4 high and centred at y 0.5, so it covers y -1.5 to 2.5 and lies right across the
  // ball's path at y 0.
  UnitStatus& decoy = Block({2.0f, 0.5f, 0.0f}, 100);
  UnitVars& target = Unit({0.0f, 0.0f, 0.0f}, 100);
  BulletMovementCtl& ball = Fire(cannon, target.transform());
  EXPECT_EQ(ball.gameObject().layer(), LayerName::AllyWeapon);

  RunSeconds(0.5);

  EXPECT_EQ(decoy.HP().Value(), 100) << "only the target's collider counts";
  // The attack power of 30 set by the fixture takes 100 to 70, so the hit counted exactly once.
  EXPECT_EQ(target.UnitStatus()->HP().Value(), 70);
  EXPECT_EQ(explosions, 1);
  EXPECT_NEAR(explodedAt.x, 0.0f, 0.5f);
}

TEST_F(BallFixture, ExplodesWhereItIsWithoutDamageOnceTheTargetOrTheCannonIsGone) {
  for (bool targetGone : {true, false}) {
    explosions = 0;
    UnitVars& cannon = Unit({4.0f, 10.0f, 0.0f}, 100);
    UnitVars& target = Unit({0.0f, 10.0f, 0.0f}, 100);
    UnitStatus& targetStatus = *target.UnitStatus();
    Fire(cannon, target.transform());
    RunSeconds(0.05);
    // Three frames into the flight one end is removed, and three more follow. An explosion at x
    // above 2.5 means the ball went off near its start at 4, far from the target at 0.
    scene().Destroy(targetGone ? target.gameObject() : cannon.gameObject());
    RunSeconds(0.05);

    EXPECT_EQ(explosions, 1) << "target gone " << targetGone;
    EXPECT_GT(explodedAt.x, 2.5f) << "target gone " << targetGone;
    // When the target was destroyed its status went with it, so the left operand must come first
    // to keep the reference from being read.
    EXPECT_TRUE(targetGone || targetStatus.HP().Value() == 100) << "no damage";
  }
}
