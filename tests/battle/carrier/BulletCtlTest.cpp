/*
 * Flies unit carriers through a headless engine and checks what they do to blocks, walls, the
 * floor and the unit they carry. A test places its obstacles, sets power and damage rate on the
 * metas, launches a carrier, steps whole frames, and then reads hit points and positions. Real
 * physics moves the carriers, so distances and speeds are chosen to fit the seconds that are run.
 * The last test goes through CarrierLauncher and its pool, while the other flights are launched
 * directly. StateObserver and Destroyer keep static state, so the fixture resets both before each
 * test.
 */
#include "battle/carrier/BulletCtl.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/carrier/CarrierLauncher.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/ShootDto.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/unit/CharacterMovementCtl.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/FlyCtl.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "fortress/battle/BlockCtl.h"
#include "gamedata/blocks/OrdinaryBlockMetas.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Physics2D.h"
#include "shell/LayerName.h"

using namespace engine;

namespace {

// Declares the bool and the trigger under the names CharacterMovementCtl gives them, plus one
// state to rest in, so the unit animates without an asset.
std::shared_ptr<const AnimatorController> UnitAnimations() {
  auto c = std::make_shared<AnimatorController>();
  c->AddClip({"Idle", 1.0f, true});
  c->AddState("Idle", "Idle");
  c->AddBool(CharacterMovementCtl::IS_MOVING);
  c->AddTrigger(CharacterMovementCtl::TRIGGER_ATTACK);
  c->SetDefaultState("Idle");
  return c;
}

// The box is 1 high and offset upwards by 0.5, which puts the unit's origin at its feet. The
// release tests depend on this: a unit centred on a carrier at y = 5 has its origin at 4.5.
void BuildUnit(GameObject& root) {
  auto& rb = root.AddComponent<Rigidbody2D>();
  rb.SetFreezeRotation(true);
  auto& box = root.AddComponent<BoxCollider2D>();
  box.SetSize({0.5f, 1.0f});
  box.SetOffset({0.0f, 0.5f});
  root.AddComponent<UnitStatus>();
  root.AddComponent<UnitVars>();
  root.AddComponent<Animator>(UnitAnimations());
  // Starts disabled, so the release test can tell that an air launch turned it on.
  root.AddComponent<FlyCtl>().SetEnabled(false);
  root.AddComponent<CharacterMovementCtl>();
  root.scene().CreateObject(CharacterMovementCtl::KINTOUN, &root).SetActive(false);
}

// A round carrier that flies straight: no gravity, no drag.
void BuildCarrier(GameObject& root) {
  auto& rb = root.AddComponent<Rigidbody2D>();
  rb.SetGravityScale(0.0f);
  rb.SetMass(1.0f);
  auto& solid = root.AddComponent<CircleCollider2D>();
  solid.SetRadius(0.3f);
  // Same radius as the solid circle but disabled, so a new carrier collides through the solid one
  // alone.
  auto& trigger = root.AddComponent<CircleCollider2D>();
  trigger.SetRadius(0.3f);
  trigger.SetIsTrigger(true);
  trigger.SetEnabled(false);
  root.AddComponent<UnitStatus>();
  auto& ctl = root.AddComponent<BulletCtl>();
  ctl.circleCollider2DForCollision = &solid;
  ctl.circleCollider2DForTrigger = &trigger;
}

// Members are built in declaration order: platform has to stand before engine, which takes it by
// reference.
struct CarrierFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  AllyTeamDto side;
  BarbarianMeta barbarian;
  GiantMeta giant;
  std::shared_ptr<SpawnPanelModel> panel = SpawnPanelModel::Create();
  std::shared_ptr<Template> figure = std::make_shared<Template>("Units/Figure", [](GameObject&) {});

  CarrierFixture() {
    InstallAppSystems(engine);
    // The observer is reached through a static instance that outlives a test, so it is reset
    // before this test's panel is put into it.
    StateObserver::Reset();
    Destroyer::Reset();
    StateObserver::Instance().SetSpawnPanelModel(panel);
    RegisterUnit(barbarian);
    RegisterUnit(giant);
    // Needed for carriers that are created by path. Launch() below builds its carriers straight
    // from BuildCarrier, so the giant has no entry here.
    engine.GetSystem<Assets>().RegisterTemplate(barbarian.BulletMeta().PrefabPath(), BuildCarrier);
  }

  void RegisterUnit(const AbsUnitMeta& meta) {
    auto& assets = engine.GetSystem<Assets>();
    assets.RegisterTemplate(meta.PrefabPath(), BuildUnit);
    // Kinds may share one soul path, so it is registered only while it is still free.
    if (!assets.IsRegistered(meta.SoulPrefabPath()))
      assets.RegisterTemplate(meta.SoulPrefabPath(), [](GameObject&) {});
  }

  Scene& scene() { return engine.scenes().activeScene(); }

  // A carrier taken from the pool and launched from `at` with `velocity`.
  BulletCtl& Launch(const AbsUnitMeta& meta, Vector3 at, Vector2 velocity, bool ground = true) {
    GameObject& carrier = scene().Instantiate(BuildCarrier, "Bullet");
    carrier.transform().SetPosition(at);
    auto& ctl = *carrier.GetComponent<BulletCtl>();
    // Setup finishes over several frames or at once, so frames are run until the task is done;
    // shooting must not be prepared on a half-built carrier.
    Task<void> setup = ctl.SetupAsync(side, meta, figure);
    while (!setup.IsCompleted())
      engine.RunFrame();
    ctl.SetupForShoot(ground);
    carrier.SetActive(true);
    // No frame runs after this, so the caller can still change the carrier, for example its hit
    // effect, before the flight begins.
    carrier.GetComponent<Rigidbody2D>()->SetVelocity(velocity);
    return ctl;
  }

  // The block keeps a pointer to `meta`, so the caller's meta must live as long as the block is
  // simulated. At 0.5 wide and 4 high it reaches 0.25 to each side and 2 up and down from `at`.
  UnitStatus& Block(const AbsBlockMeta& meta, Vector3 at, int hp) {
    GameObject& block = scene().CreateObject("Block");
    block.SetLayer(LayerName::EnemyFacility);
    block.transform().SetPosition(at);
    block.AddComponent<BoxCollider2D>().SetSize({0.5f, 4.0f});
    auto& status = block.AddComponent<UnitStatus>();
    status.Setup(
        hp, [] {}, 1);
    block.AddComponent<BlockCtl>().SetBlockMeta(&meta);
    return status;
  }

  // A static wall of the field, on the default layer like the side walls.
  void Wall(Vector3 at) {
    GameObject& wall = scene().CreateObject("Wall");
    wall.transform().SetPosition(at);
    wall.AddComponent<BoxCollider2D>().SetSize({1.0f, 10.0f});
  }

  void RunSeconds(double seconds) {
    // Counts frames at 60 a second; adding 0.5 rounds instead of truncating, so 0.1 s gives 6
    // frames even if the product falls just below 6.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST(BulletDamage, RoundsTheRatedPowerToTheNearestIntegerWithHalvesToEven) {
  struct Case {
    int power;
    float rate;
    int damage;
  };
  // The halves show the rule: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4. Power 25 at
  // 0.7f gives 18 because the product rounds to exactly 17.5 in float; in double it would stay
  // just below and give 17.
  const Case cases[] = {{1, 0.5f, 0}, {1, 1.5f, 2},   {1, 2.5f, 2},   {3, 0.5f, 2}, {5, 0.5f, 2},
                        {7, 0.5f, 4}, {25, 1.0f, 25}, {25, 0.7f, 18}, {10, 0.0f, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(BulletCtl::BlockDamage(c.rate, c.power), c.damage)
        << "power " << c.power << " rate " << c.rate;
}

TEST_F(CarrierFixture, DamagesAStruckBlockOnlyAtOrAboveTheAttackSpeedAndMarksASurvivingOne) {
  struct Case {
    float speed;
    int blockHp;
    int hpAfter;
    int effects;
  };
  WoodBlockMeta wood;
  wood.SetDamageRate(0.5f);
  const float threshold = barbarian.BulletMeta().SpeedMagnitudeForAttack();
  barbarian.BulletMeta().SetPower(5);
  // Power 5 at rate 0.5 is 2.5, which rounds to 2. So the fast carrier takes 100 to 98 and leaves
  // one effect, the slow one changes nothing, and the block with 2 points drops to 0 without an
  // effect because it did not survive.
  const Case cases[] = {
      {threshold + 3.0f, 100, 98, 1}, {threshold - 2.0f, 100, 100, 0}, {threshold + 3.0f, 2, 0, 0}};
  int effects = 0;
  // The template's build function does the counting, so each instantiated effect adds one.
  auto effect = std::make_shared<Template>("Effects/Hit", [&effects](GameObject&) { ++effects; });
  float y = 0.0f;
  for (const Case& c : cases) {
    effects = 0;
    UnitStatus& block = Block(wood, {0.0f, y, 0.0f}, c.blockHp);
    Launch(barbarian, {1.5f, y, 0.0f}, {-c.speed, 0.0f}).hitEffectPrefab = effect;
    RunSeconds(0.5);
    EXPECT_EQ(block.HP().Value(), c.hpAfter) << "speed " << c.speed << " hp " << c.blockHp;
    EXPECT_EQ(effects, c.effects) << "speed " << c.speed << " hp " << c.blockHp;
    // Blocks are 4 high, so 10 between the cases keeps a carrier away from the blocks of earlier
    // ones.
    y += 10.0f;
  }
}

TEST_F(CarrierFixture, APiercingCarrierDamagesEachBlockItPassesThrough) {
  WoodBlockMeta wood;
  wood.SetDamageRate(1.0f);
  giant.BulletMeta().SetPower(10);
  // Without piercing the second block would never be reached, so the test stops here if the meta
  // changes.
  ASSERT_TRUE(giant.BulletMeta().IsPiercing());
  UnitStatus& first = Block(wood, {0.0f, 0.0f, 0.0f}, 100);
  UnitStatus& second = Block(wood, {-2.0f, 0.0f, 0.0f}, 100);
  BulletCtl& carrier = Launch(giant, {2.0f, 0.0f, 0.0f}, {-12.0f, 0.0f});
  // Unhindered, 0.6 s at 12 a second covers 7.2, enough to pass both blocks. The carrier overlaps
  // each block for several frames, so exactly 90 also shows that one passage costs one hit.
  RunSeconds(0.6);
  EXPECT_EQ(first.HP().Value(), 90);
  EXPECT_EQ(second.HP().Value(), 90);
  EXPECT_LT(carrier.transform().position().x, -2.0f) << "it passed through both";
}

TEST_F(CarrierFixture, APiercingCarrierLeavesItsCatapultsWallAndStopsAtTheFarWall) {
  WoodBlockMeta wood;
  wood.SetDamageRate(1.0f);
  giant.BulletMeta().SetPower(10);
  Wall({3.0f, 0.0f, 0.0f});  // the catapult stands in it, so the carrier starts inside
  UnitStatus& block = Block(wood, {0.0f, 0.0f, 0.0f}, 100);
  Wall({-3.0f, 0.0f, 0.0f});
  BulletCtl& carrier = Launch(giant, {3.0f, 0.0f, 0.0f}, {-12.0f, 0.0f});
  // Free flight would end at x = -9. The far wall spans -3.5 to -2.5, so a position between -3.5
  // and -1 means the carrier left the first wall, crossed the block and was held.
  RunSeconds(1.0);
  EXPECT_EQ(block.HP().Value(), 90);
  const float x = carrier.transform().position().x;
  EXPECT_LT(x, -1.0f) << "through the block";
  EXPECT_GT(x, -3.5f) << "not through the far wall";
}

TEST_F(CarrierFixture, APiercingCarrierSlidingOnTheFloorStillPassesThroughBlocks) {
  WoodBlockMeta wood;
  wood.SetDamageRate(1.0f);
  giant.BulletMeta().SetPower(10);
  GameObject& floor = scene().CreateObject("Floor");
  floor.SetLayer(LayerName::WallBottom);
  // Half of its height of 1 lies above the centre, so the floor's surface is at y = 0.
  floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
  floor.AddComponent<BoxCollider2D>().SetSize({40.0f, 1.0f});
  UnitStatus& block = Block(wood, {-2.0f, 2.0f, 0.0f}, 100);  // standing on the floor
  // With radius 0.3 at y = 0.3 the carrier already touches the floor, and the downward speed
  // presses it on. The floor contact therefore comes before the block and must not end the
  // piercing.
  BulletCtl& carrier = Launch(giant, {2.0f, 0.3f, 0.0f}, {-12.0f, -2.0f});
  RunSeconds(0.6);
  EXPECT_EQ(block.HP().Value(), 90);
  const Vector3 at = carrier.transform().position();
  EXPECT_LT(at.x, -3.0f) << "through the block after touching the floor";
  EXPECT_GT(at.y, 0.0f) << "on the floor, not through it";
}

TEST_F(CarrierFixture, ReleasesTheUnitAtItsPositionAfterTheFlightTimeOfItsLaunch) {
  struct Case {
    bool ground;
    float flightTime;
  };
  const Case cases[] = {{true, barbarian.BulletMeta().LifeTime()},
                        {false, barbarian.BulletMeta().LifeTimeForFly()}};
  for (const Case& c : cases) {
    Destroyer::Reset();
    // With no speed and no gravity the carrier hangs at y = 5, so the release point is known
    // exactly.
    BulletCtl& carrier = Launch(barbarian, {0.0f, 5.0f, 0.0f}, {0.0f, 0.0f}, c.ground);
    GameObject& unit = *carrier.unit();
    // Stops 3 frames short of the flight time to show that the unit is not out early. The loop
    // below then allows at most 6 more, which leaves some room around the expected frame.
    RunSeconds(c.flightTime - 0.05);
    ASSERT_FALSE(unit.activeSelf()) << "ground " << c.ground;
    int frames = 0;
    // Ends on the first frame in which the unit is active, so its position is read before it can
    // fall or fly away.
    while (!unit.activeSelf() && frames < 10) {
      engine.RunFrame();
      ++frames;
    }
    ASSERT_LE(frames, 6) << "ground " << c.ground;
    EXPECT_NEAR(unit.transform().position().y, 5.0f - 0.5f, 1e-3f)
        << "feet at the carrier's centre";
    EXPECT_EQ(unit.GetComponent<FlyCtl>()->enabled(), !c.ground);
    EXPECT_TRUE(carrier.isReleased());
  }
}

TEST_F(CarrierFixture, ACarrierShotDownReleasesItsUnitAtOnceAndIsRemovedShortlyAfter) {
  BulletCtl& carrier = Launch(barbarian, {-3.0f, 4.0f, 0.0f}, {0.0f, 0.0f});
  GameObject& unit = *carrier.unit();
  GameObject& body = carrier.gameObject();
  bool removed = false;
  // The carrier's object may not be touched once it is destroyed, so its removal is noted through
  // a callback.
  body.OnDestroyed([&removed] { removed = true; });
  RunSeconds(0.1);
  const float coef = barbarian.BulletMeta().UnitBulletInScaleCOEF();
  const GameObject& copy = scene().Get("Bullet/Figure");
  // The figure is shrunk by `coef`, so its half height is coef * 0.5, and its feet sit that far
  // below the carrier's centre.
  EXPECT_EQ(copy.transform().localScale(), (Vector3{coef, coef, coef}));
  EXPECT_NEAR(copy.transform().position().y, 4.0f - coef * 0.5f, 1e-3f) << "centred on the carrier";

  carrier.GetComponent<UnitStatus>()->TakeDamage(barbarian.BulletMeta().HP());

  // No frame runs between the damage and these checks: the release has to happen inside
  // TakeDamage.
  EXPECT_TRUE(unit.activeSelf());
  EXPECT_NEAR(unit.transform().position().x, -3.0f, 1e-3f);
  EXPECT_NEAR(unit.transform().position().y, 3.5f, 1e-3f);
  EXPECT_GT(body.transform().position().y, 30.0f) << "lifted away from the field";
  // Together the two runs place the removal between 0.1 s and 0.3 s after the hit.
  RunSeconds(0.1);
  EXPECT_FALSE(removed);
  RunSeconds(0.2);
  EXPECT_TRUE(removed);
  EXPECT_TRUE(unit.activeSelf()) << "the flight timer does not release twice";
}

TEST_F(CarrierFixture,
       EachLaunchOfTheCatapultPushesTheNextPreparedCarrierOfItsKindUntilNoneIsLeft) {
  auto kind = std::make_shared<BarbarianMeta>();
  CarrierLauncher launcher;
  Task<void> fill = launcher.FillAsync(side, *kind, 2, {5.0f, 2.0f, 0.0f}, figure);
  while (!fill.IsCompleted())
    engine.RunFrame();
  ASSERT_EQ(launcher.Remaining(kind->ID()), 2u);

  GameObject& nose = scene().CreateObject("Nose");
  auto& catapult = scene()
                       .CreateObject("Catapult")
                       .AddComponent<CtpShootCtl>(nose.transform(), std::vector<GameObject*>{});
  launcher.Listen(catapult);
  CarrierLaunchDto launch{{kind, {-1.0f, 0.0f, 0.0f}, false},
                          {4.0f, 20.0f, 0.0f},
                          45.0f,
                          {-400.0f, 0.0f, 0.0f},
                          {-8.0f, 0.0f, 0.0f}};
  // Goes through the catapult's event rather than Launch(), so it also proves that Listen()
  // connected the two.
  catapult.OnLaunch().OnNext(launch);
  engine.RunFrame();

  ASSERT_EQ(launcher.Remaining(kind->ID()), 1u);
  BulletCtl* launched = nullptr;
  int pooled = 0;
  // Pooled carriers wait as inactive roots of the scene, so the active flag separates the launched
  // one from the one still waiting.
  for (GameObject* o : scene().roots()) {
    auto* ctl = o->GetComponent<BulletCtl>();
    if (ctl && o->activeSelf())
      launched = ctl;
    if (ctl && !o->activeSelf())
      ++pooled;
  }
  EXPECT_EQ(pooled, 1);
  ASSERT_NE(launched, nullptr);
  EXPECT_FALSE(launched->isGround);
  // The pool was filled at y = 2, so a height near 20 shows that the carrier was moved to the
  // launch position. The tolerance covers the frame already run.
  EXPECT_NEAR(launched->transform().position().y, 20.0f, 0.5f);
  EXPECT_NEAR(launched->GetComponent<Rigidbody2D>()->velocity().x, -8.0f, 0.5f);

  // Takes the second and last carrier, so the next call finds an empty pool and returns null.
  EXPECT_NE(launcher.Launch(launch), nullptr);
  EXPECT_EQ(launcher.Launch(launch), nullptr) << "a used carrier never returns to the pool";
  launch.Shot.UnitMeta = std::make_shared<GiantMeta>();
  EXPECT_EQ(launcher.Launch(launch), nullptr) << "no pool for the kind";
}
