/*
 * Runs the fortress weapons against placed units on a headless engine: turrets that aim and fire,
 * pieces that hurt or pull what is near, and pieces that release something when they break. The
 * fixture builds each weapon from a small template, hands it its prefabs and its meta, and counts
 * created projectiles in `shots`. Tests then step frames of 1/60 s and compare hit points,
 * positions and shot counts with values worked out from ranges, intervals and flight times. Many
 * checks therefore depend on how many frames have run, and adding or moving a RunSeconds call can
 * change their result.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "fortress/weapons/BowgunArrowWeaponMovementCtl.h"
#include "fortress/weapons/BowgunWeaponBlockCtl.h"
#include "fortress/weapons/CannonBulletWeaponMovementCtl.h"
#include "fortress/weapons/CannonWeaponBlockCtl.h"
#include "fortress/weapons/HedgehogWeaponBlockCtl.h"
#include "fortress/weapons/IronBallWeaponMovementCtl.h"
#include "fortress/weapons/IronTrapWeaponBlockCtl.h"
#include "fortress/weapons/MagnetWeaponBlockCtl.h"
#include "fortress/weapons/MudBallWeaponMovementCtl.h"
#include "fortress/weapons/MudWeaponBlockCtl.h"
#include "fortress/weapons/PoisonGasWeaponMovementCtl.h"
#include "fortress/weapons/PoisonWeaponBlockCtl.h"
#include "fortress/weapons/RocketLauncherWeaponBlockCtl.h"
#include "fortress/weapons/RocketWeaponMovementCtl.h"
#include "gamedata/blocks/WeaponBlockMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/LayerName.h"

using namespace engine;

namespace {

// Notes where an object is when it starts. It does so in Start, not on creation, because a
// template's builder runs before the spawner can place the object. The vector is held by reference
// and must outlive the recorder.
struct PositionRecorder : Component {
  explicit PositionRecorder(std::vector<Vector3>& where) : where(where) {}
  void Start() override { where.push_back(transform().position()); }
  std::vector<Vector3>& where;
};

struct WeaponFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  EnemyTeamDto side;
  BowgunBlockMeta bowgunMeta;
  // Raised by the projectile templates whenever one is instantiated. Tests that loop over several
  // turrets reset it themselves.
  int shots = 0;

  WeaponFixture() { InstallAppSystems(engine); }

  Scene& scene() { return engine.scenes().activeScene(); }

  void RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so 0.05 s gives 3 frames even if the product falls
    // just short of 3.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
      engine.RunFrame();
  }

  // A unit of the player, 0.5 wide and 1 high, standing at `position`.
  GameObject& PlaceEnemy(Vector3 position, int hp = 1000) {
    GameObject& unit = scene().Instantiate(
        [hp](GameObject& root) {
          root.AddComponent<BoxCollider2D>().SetSize({0.5f, 1.0f});
          auto& status = root.AddComponent<UnitStatus>();
          // The handler is empty, so a unit without hit points stays in the scene until a test
          // destroys it.
          status.Setup(
              hp, [] {}, 1);
          auto& vars = root.AddComponent<UnitVars>();
          vars.SetUnitStatus(&status);
          // The point turrets aim at: half a unit above the position, while the box itself is
          // centred on the position.
          vars.SetCenterOffset({0.0f, 0.5f, 0.0f});
        },
        "Unit");
    // The weapons belong to the enemy team, so their targets have to be on the ally layer.
    unit.SetLayer(LayerName::Ally);
    unit.transform().SetPosition(position);
    return unit;
  }

  // Builds a projectile with the given flight behaviour and counts it. The template keeps a
  // pointer to the fixture for that count.
  template <class Flight>
  std::shared_ptr<const Template> ProjectileTemplate() {
    return std::make_shared<Template>("Weapons/Projectile", [this](GameObject& root) {
      ++shots;
      root.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
      root.AddComponent<CircleCollider2D>().SetRadius(0.1f);
      // As a trigger it reports overlaps but is not stopped or pushed by what it meets, so its
      // flight behaviour alone decides the path.
      root.GetComponent<CircleCollider2D>()->SetIsTrigger(true);
      root.AddComponent<Flight>();
    });
  }

  // Sets up a turret with its projectile and a nose that turns toward the target. The nose is a
  // child of the piece and goes with it, and `nose` refers to the turret placed last. The caller
  // must keep `meta` alive as long as the turret.
  template <class Ctl, class Flight>
  Ctl& PlaceTurret(IWeaponBlockMeta& meta) {
    GameObject& piece =
        scene().Instantiate([](GameObject& root) { root.AddComponent<Ctl>(); }, "Turret");
    nose = &scene().Instantiate([](GameObject&) {}, "Nose");
    nose->SetParent(&piece);
    auto& ctl = *piece.GetComponent<Ctl>();
    ctl.projectilePrefab = ProjectileTemplate<Flight>();
    ctl.nose = nose;
    ctl.Init(side, meta);
    return ctl;
  }

  BowgunWeaponBlockCtl& PlaceBowgun() {
    return PlaceTurret<BowgunWeaponBlockCtl, BowgunArrowWeaponMovementCtl>(bowgunMeta);
  }

  // A weapon piece with 10 hit points that is removed when they are gone.
  template <class Ctl>
  Ctl& PlaceWeapon(
      IWeaponBlockMeta& meta, Vector3 position = {},
      const std::function<void(GameObject&)>& more = [](GameObject&) {}) {
    // `more` is captured by reference, which works because the builder runs within this call. It
    // goes first, so its components are there before the status and the weapon are added, and the
    // position is set before Init.
    GameObject& piece = scene().Instantiate(
        [this, &more](GameObject& root) {
          more(root);
          root.AddComponent<UnitStatus>().Setup(
              10, [this, &root] { scene().Destroy(root); }, 1);
          root.AddComponent<Ctl>();
        },
        "Weapon");
    piece.transform().SetPosition(position);
    auto& ctl = *piece.GetComponent<Ctl>();
    ctl.Init(side, meta);
    return ctl;
  }

  // A template that records where each of its objects appears.
  std::shared_ptr<const Template> Recorder(std::vector<Vector3>& where) {
    return std::make_shared<Template>("Effects/Hit", [this, &where](GameObject& root) {
      root.AddComponent<PositionRecorder>(where);
    });
  }

  // The nose of the last turret placed, for checks of its angle; null until there is one.
  GameObject* nose = nullptr;
};

TEST_F(WeaponFixture, ABowgunAcquiresWithinRadiusKeepsHalfAUnitBeyondAndThenForgets) {
  GameObject& unit = PlaceEnemy({4.8f, 0.0f, 0.0f});
  RunSeconds(0.05);  // the physics sees the placed unit from its next tick on
  BowgunWeaponBlockCtl& bowgun = PlaceBowgun();
  RunSeconds(0.5);
  EXPECT_EQ(bowgun.Target().Object(), nullptr) << "its near edge 4.55 away";
  EXPECT_EQ(shots, 0);
  // Position 4.6 away: only the collider's near edge (4.35) lies inside the 4.5 circle.
  unit.transform().SetPosition({4.6f, 0.0f, 0.0f});
  // The move needs a physics tick before the turret's query can find the collider, so one frame
  // may not be enough.
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_EQ(bowgun.Target().Object(), &unit);
  RunSeconds(0.1);
  EXPECT_EQ(shots, 1);
  EXPECT_GT(nose->transform().rotationZ(), 0.0f);
  EXPECT_LT(nose->transform().rotationZ(), 90.0f);

  // Its near edge, 4.75 away, is outside the 4.5 circle, so it could not be acquired from here. It
  // is only kept, because a target already held is measured by its position.
  unit.transform().SetPosition({5.0f, 0.0f, 0.0f});
  RunSeconds(1.0);
  EXPECT_EQ(shots, 2) << "kept at exactly Radius + 0.5";

  // Just past 4.5 + 0.5 it is dropped, and with its edge at 4.8 it can't be acquired again.
  unit.transform().SetPosition({5.05f, 0.0f, 0.0f});
  RunSeconds(3.0);
  EXPECT_EQ(shots, 2);
  EXPECT_EQ(bowgun.Target().Object(), nullptr);
}

TEST_F(WeaponFixture, ArrowsHomeOnTheTargetAndDealAttackPowerOncePerInterval) {
  PlaceBowgun();
  GameObject& unit = PlaceEnemy({3.0f, 1.0f, 0.0f});
  RunSeconds(2.5);
  // Shots at about 0.03 s, 1.03 s and 2.03 s; each arrow needs about 0.8 s.
  EXPECT_EQ(shots, 3);
  // The third arrow, fired at about 2.03 s, would arrive at about 2.83 s and is still flying, so
  // two arrows of 10 count.
  EXPECT_EQ(unit.GetComponent<UnitStatus>()->HP().Value(), 1000 - 2 * 10);
}

TEST_F(WeaponFixture, AStealthyEnemyIsNeitherKeptNorAcquired) {
  BowgunWeaponBlockCtl& bowgun = PlaceBowgun();
  GameObject& sneaky = PlaceEnemy({2.0f, 0.0f, 0.0f});
  RunSeconds(0.1);
  ASSERT_EQ(bowgun.Target().Object(), &sneaky);
  sneaky.GetComponent<UnitVars>()->SetObjState(ObjState::Stealth);
  RunSeconds(1.0);
  // The single shot was fired before it turned stealthy; none may follow.
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(bowgun.Target().Object(), nullptr);

  GameObject& plain = PlaceEnemy({-3.0f, 0.0f, 0.0f});
  RunSeconds(0.1);
  EXPECT_EQ(bowgun.Target().Object(), nullptr) << "the stealthy one comes first in the query";
  // With the stealthy unit gone, the query's first result is the plain one and it is taken.
  scene().Destroy(sneaky);
  RunSeconds(0.1);
  EXPECT_EQ(bowgun.Target().Object(), &plain);
}

TEST_F(WeaponFixture, AnArrowWhoseTargetDiedGoesWithoutDamage) {
  PlaceBowgun();
  GameObject& first = PlaceEnemy({4.0f, 0.0f, 0.0f});
  // It stands on the arrow's line: on the way to (4, 0.5) the arrow passes (2, 0.25), inside this
  // unit's box.
  GameObject& bystander = PlaceEnemy({2.0f, 0.4f, 0.0f});
  RunSeconds(0.1);
  ASSERT_EQ(shots, 1);
  scene().Destroy(first);
  // The time is kept short on purpose: the bowgun can fire at the bystander from about 1.03 s on,
  // but such an arrow can't arrive before the check at 1.1 s. A longer run would mix its damage
  // in.
  RunSeconds(1.0);
  EXPECT_EQ(bystander.GetComponent<UnitStatus>()->HP().Value(), 1000)
      << "the arrow ignores what it passes and vanishes with its target";
}

TEST_F(WeaponFixture, ACannonFiresEveryOneAndAHalfSecondsWithBallsThatDoNotTurn) {
  CannonBlockMeta cannonMeta;
  PlaceTurret<CannonWeaponBlockCtl, CannonBulletWeaponMovementCtl>(cannonMeta);
  GameObject& unit = PlaceEnemy({-2.0f, -1.0f, 0.0f});
  RunSeconds(0.5);
  // The unit's centre is at (-2, -0.5), so the angle below the negative x axis is atan(0.5 / 2) =
  // 14.04 degrees.
  EXPECT_NEAR(nose->transform().rotationZ(), 180.0f + 14.04f, 0.1f) << "towards the centre";
  RunSeconds(2.7);
  // Shots at about 0.03 s, 1.53 s and 3.03 s; a ball needs about 0.5 s.
  EXPECT_EQ(shots, 3);
  // At 3.2 s the third ball has only just been fired, so two balls of 20 have landed.
  EXPECT_EQ(unit.GetComponent<UnitStatus>()->HP().Value(), 1000 - 2 * 20);
}

TEST_F(WeaponFixture, EachTurretFiresAtItsOwnInterval) {
  BowgunBlockMeta bowgun;
  CannonBlockMeta cannon;
  RocketLauncherBlockMeta rocket;
  MudBlockMeta mud;
  struct Case {
    const char* kind;
    // A function, so that each turret is created only when its case runs and the turrets don't
    // fire at the same time.
    std::function<TurretWeaponBlockCtl&()> place;
    int shotsIn4_2Seconds;
  };
  const Case cases[] = {
      {"bowgun", [&]() -> TurretWeaponBlockCtl& { return PlaceBowgun(); }, 5},
      {"cannon",
       [&]() -> TurretWeaponBlockCtl& {
         return PlaceTurret<CannonWeaponBlockCtl, CannonBulletWeaponMovementCtl>(cannon);
       },
       3},
      {"rocket launcher",
       [&]() -> TurretWeaponBlockCtl& {
         return PlaceTurret<RocketLauncherWeaponBlockCtl, RocketWeaponMovementCtl>(rocket);
       },
       2},
      {"mud",
       [&]() -> TurretWeaponBlockCtl& {
         return PlaceTurret<MudWeaponBlockCtl, MudBallWeaponMovementCtl>(mud);
       },
       3},
  };
  // Enough hit points to take the fire of all four turrets.
  GameObject& unit = PlaceEnemy({2.0f, 0.0f, 0.0f}, 100000);
  RunSeconds(0.05);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    shots = 0;
    TurretWeaponBlockCtl& turret = c.place();
    // First shot on the second frame, then one a frame after each interval has passed.
    RunSeconds(4.2);
    // For the bowgun the shots fall at about 0.03, 1.03, 2.03, 3.03 and 4.03 s. For the cannon
    // they fall at 0.03, 1.53 and 3.03 s, the next being due only after 4.2 s.
    EXPECT_EQ(shots, c.shotsIn4_2Seconds);
    scene().Destroy(turret.gameObject());
    // Lets projectiles still in the air finish before the next turret is placed.
    RunSeconds(4.0);
  }
  EXPECT_LT(unit.GetComponent<UnitStatus>()->HP().Value(), 100000);
}

// What becomes of the target or the marker while the rocket is in the air. In the last case the
// target walks off as well.
enum class Afterwards { TargetWalksOff, TargetDies, MarkerGoesFirst };

TEST_F(WeaponFixture, ARocketExplodesAtTheFixedPointWhateverBecomesOfItsTarget) {
  for (Afterwards afterwards :
       {Afterwards::TargetWalksOff, Afterwards::TargetDies, Afterwards::MarkerGoesFirst}) {
    SCOPED_TRACE(static_cast<int>(afterwards));
    RocketLauncherBlockMeta meta;
    auto& launcher = PlaceTurret<RocketLauncherWeaponBlockCtl, RocketWeaponMovementCtl>(meta);
    std::weak_ptr<void> marker;
    GameObject* markerObject = nullptr;
    // Replaces the template from PlaceTurret before any frame has run, so already the first rocket
    // has a marker. This one has to raise `shots` itself.
    launcher.projectilePrefab = std::make_shared<Template>("Weapons/Rocket", [&](GameObject& root) {
      ++shots;
      auto& rocket = root.AddComponent<RocketWeaponMovementCtl>();
      rocket.lockOnMarkerPrefab = std::make_shared<Template>("Weapons/LockOn", [&](GameObject& m) {
        marker = m.lifetime();
        markerObject = &m;
      });
    });
    GameObject& target = PlaceEnemy({3.0f, 0.0f, 0.0f});
    RunSeconds(0.1);
    ASSERT_EQ(shots, 1);
    ASSERT_FALSE(marker.expired());
    // Placed near the locked point only after the shot. It was not the target, so damage to it
    // shows that the rocket exploded at the point itself.
    GameObject& bystander = PlaceEnemy({3.0f, 0.1f, 0.0f});
    if (afterwards == Afterwards::TargetDies)
      scene().Destroy(target);
    else
      target.transform().SetPosition({-4.0f, 0.0f, 0.0f});
    if (afterwards == Afterwards::MarkerGoesFirst) {
      scene().Destroy(*markerObject);  // as a one-shot marker would
      engine.RunFrame();
    }
    // At 2.5 units a second the roughly 3 units take about 1.2 s. The rocket left at about 0.03 s,
    // so it is still under way now and has landed half a second later.
    RunSeconds(1.0);
    EXPECT_EQ(bystander.GetComponent<UnitStatus>()->HP().Value(), 1000) << "still flying";
    RunSeconds(0.5);
    EXPECT_EQ(bystander.GetComponent<UnitStatus>()->HP().Value(), 1000 - 20);
    EXPECT_TRUE(marker.expired());
    if (afterwards != Afterwards::TargetDies) {
      // The target had moved to x = -4, so a rocket following it would have hurt it there.
      EXPECT_EQ(target.GetComponent<UnitStatus>()->HP().Value(), 1000);
    }
    // The launcher has to go before the next round, as its meta is local to the loop and it would
    // fire at the new target too.
    scene().Destroy(launcher.gameObject());
    scene().Destroy(bystander);
    if (afterwards != Afterwards::TargetDies)
      scene().Destroy(target);
    engine.RunFrame();
    shots = 0;
  }
}

TEST_F(WeaponFixture, OneMudBallDamagesAndSlowsEveryEnemyAroundWhereItLands) {
  MudBlockMeta meta;
  meta.WeaponBlockMeta().SetAttackPower(7);
  auto& mud = PlaceTurret<MudWeaponBlockCtl, MudBallWeaponMovementCtl>(meta);
  // A turret must also be able to fire without a nose.
  mud.nose = nullptr;
  GameObject& target = PlaceEnemy({2.0f, 0.0f, 0.0f});
  std::vector<UnitStatus*> hit = {target.GetComponent<UnitStatus>(),
                                  PlaceEnemy({2.3f, 0.0f, 0.0f}).GetComponent<UnitStatus>(),
                                  PlaceEnemy({1.6f, 0.0f, 0.0f}).GetComponent<UnitStatus>()};
  UnitStatus& farAway = *PlaceEnemy({3.5f, 0.0f, 0.0f}).GetComponent<UnitStatus>();
  int frames = 0;
  // Stops in the frame the first ball lands, so the slow read below has hardly run down. The frame
  // limit keeps a ball that never lands from hanging the test.
  while (hit[0]->HP().Value() == 1000 && frames++ < 120)
    engine.RunFrame();
  for (UnitStatus* status : hit) {
    EXPECT_EQ(status->HP().Value(), 1000 - 7);
    EXPECT_FLOAT_EQ(status->SlowStatus().factor, 0.4f);
    EXPECT_NEAR(status->SlowStatus().seconds, 1.5f, 0.02f);
  }
  EXPECT_EQ(farAway.HP().Value(), 1000);
  EXPECT_EQ(farAway.SlowStatus(), UnitStatus::DEFAULT_SLOW_STATUS);

  RunSeconds(1.0);
  // About 0.5 s of the slow is left by now, so a value near 1.5 after the next ball can only come
  // from a fresh slow.
  ASSERT_LT(hit[1]->SlowStatus().seconds, 0.6f);
  while (hit[0]->HP().Value() == 1000 - 7 && frames++ < 240)
    engine.RunFrame();
  EXPECT_EQ(hit[1]->HP().Value(), 1000 - 2 * 7);
  EXPECT_FLOAT_EQ(hit[1]->SlowStatus().factor, 0.4f);
  EXPECT_NEAR(hit[1]->SlowStatus().seconds, 1.5f, 0.02f) << "a second ball renews the slow";
}

TEST_F(WeaponFixture, AHedgehogHitsEveryEnemyInRangeOncePerHalfSecond) {
  UnitStatus& right = *PlaceEnemy({0.5f, 0.0f, 0.0f}).GetComponent<UnitStatus>();
  GameObject& left = PlaceEnemy({-0.6f, 0.0f, 0.0f});
  left.GetComponent<UnitVars>()->SetObjState(ObjState::Stealth);
  // Its near edge is 0.75 away, against 0.25 and 0.35 for the two units that are hit.
  UnitStatus& outside = *PlaceEnemy({1.0f, 0.0f, 0.0f}).GetComponent<UnitStatus>();
  RunSeconds(0.05);  // the physics sees the placed units from its next tick on
  HedgehogBlockMeta meta;
  auto& hedgehog = PlaceWeapon<HedgehogWeaponBlockCtl>(meta);
  std::vector<Vector3> effects;
  hedgehog.hitEffectPrefab = Recorder(effects);
  RunSeconds(1.0);
  EXPECT_EQ(right.HP().Value(), 1000 - 2 * 5);
  EXPECT_EQ(left.GetComponent<UnitStatus>()->HP().Value(), 1000 - 2 * 5) << "no state check";
  EXPECT_EQ(outside.HP().Value(), 1000);
  // Two attacks on two units, one effect for each hit.
  ASSERT_EQ(effects.size(), 4u);
  // The effect appears at the edge facing the hedgehog: 0.5 - 0.25 = 0.25 on the right and -0.6 +
  // 0.25 = -0.35 on the left.
  EXPECT_FLOAT_EQ(effects[0].x, 0.25f);
  EXPECT_FLOAT_EQ(effects[1].x, -0.35f);
}

TEST_F(WeaponFixture, ABrokenIronTrapDropsABallThatRollsTowardItsSideHittingUnitsAndCarriers) {
  UnitStatus& unit = *PlaceEnemy({2.0f, -2.5f, 0.0f}).GetComponent<UnitStatus>();
  GameObject& carrier = PlaceEnemy({4.0f, -2.5f, 0.0f});
  carrier.SetLayer(LayerName::AllyBullet);
  GameObject& ownUnit = PlaceEnemy({6.0f, -2.5f, 0.0f});
  ownUnit.SetLayer(LayerName::Enemy);
  RunSeconds(0.05);
  IronTrapBlockMeta meta;
  auto& trap = PlaceWeapon<IronTrapWeaponBlockCtl>(meta, {0.0f, 0.0f, 0.0f});
  std::weak_ptr<void> ball;
  IronBallWeaponMovementCtl* movement = nullptr;
  // The builder keeps the ball's behaviour and lifetime for the checks below; until the trap
  // breaks, `movement` stays null.
  trap.ballPrefab = std::make_shared<Template>("Weapons/IronBall", [&](GameObject& root) {
    root.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
    auto& circle = root.AddComponent<CircleCollider2D>();
    circle.SetRadius(0.3f);
    circle.SetIsTrigger(true);
    movement = &root.AddComponent<IronBallWeaponMovementCtl>();
    ball = root.lifetime();
  });
  RunSeconds(0.5);
  EXPECT_EQ(movement, nullptr) << "nothing before the piece breaks";
  trap.GetComponent<UnitStatus>()->TakeDamage(10);
  engine.RunFrame();
  ASSERT_NE(movement, nullptr);
  GameObject& ballObject = movement->gameObject();
  // The ball is still falling at this point, so it has not moved sideways yet.
  RunSeconds(0.5);
  EXPECT_FALSE(movement->IsRolling());
  EXPECT_FLOAT_EQ(ballObject.transform().position().x, 0.0f);
  RunSeconds(0.5);
  ASSERT_TRUE(movement->IsRolling());
  const float groundedY = ballObject.transform().position().y;
  // 0.3 is the ball's radius, so this compares its lowest point with the ground.
  EXPECT_LE(groundedY - 0.3f, IronBallWeaponMovementCtl::GROUND_Y);
  RunSeconds(2.0);
  EXPECT_GT(ballObject.transform().position().x, 3.0f);
  EXPECT_FLOAT_EQ(ballObject.transform().position().y, groundedY);
  // A negative angle is a clockwise turn, which fits rolling toward positive x.
  EXPECT_LT(ballObject.transform().rotationZ(), 0.0f);
  // One hit of 50, although the ball overlaps the unit for many frames while rolling through.
  EXPECT_EQ(unit.HP().Value(), 1000 - 50);
  EXPECT_EQ(carrier.GetComponent<UnitStatus>()->HP().Value(), 1000 - 50);
  RunSeconds(1.0);
  EXPECT_EQ(ownUnit.GetComponent<UnitStatus>()->HP().Value(), 1000);
  RunSeconds(8.0);
  EXPECT_TRUE(ball.expired()) << "gone beyond x = 30";
}

TEST_F(WeaponFixture, ABrokenPoisonPieceLeavesAGasThatHurtsEnemiesInItsBoxForTwentyFiveSeconds) {
  // The cloud appears at (0, 0): its box reaches 0.5 to either side and 0.07 to 2.19 above it.
  UnitStatus& inside = *PlaceEnemy({0.2f, 0.5f, 0.0f}).GetComponent<UnitStatus>();
  // Its near edge is at 0.55, just outside the box's 0.5.
  UnitStatus& beside = *PlaceEnemy({0.8f, 0.5f, 0.0f}).GetComponent<UnitStatus>();
  RunSeconds(0.05);
  PoisonBlockMeta meta;
  meta.WeaponBlockMeta().SetAttackPower(3);
  // Centred at y = 0.4 and 0.8 high, the piece has its foot at 0. The gas is expected there, not
  // at the piece's centre.
  auto& poison = PlaceWeapon<PoisonWeaponBlockCtl>(meta, {0.0f, 0.4f, 0.0f}, [](GameObject& root) {
    // 0.8 high.
    root.AddComponent<SpriteRenderer>().SetSprite(
        std::make_shared<Sprite>(Sprite::Filled("p", 50, 80, 0)));
  });
  std::vector<Vector3> clouds;
  std::weak_ptr<void> cloud;
  poison.gasPrefab = std::make_shared<Template>("Weapons/Gas", [&](GameObject& root) {
    root.AddComponent<PositionRecorder>(clouds);
    root.AddComponent<PoisonGasWeaponMovementCtl>();
    cloud = root.lifetime();
  });
  poison.GetComponent<UnitStatus>()->TakeDamage(10);
  RunSeconds(1.0);
  ASSERT_EQ(clouds.size(), 1u);
  EXPECT_NEAR(clouds[0].y, 0.0f, 1e-5f);
  EXPECT_EQ(inside.HP().Value(), 1000 - 2 * 3) << "once per 0.5 s";
  EXPECT_EQ(beside.HP().Value(), 1000);
  RunSeconds(23.9);
  EXPECT_FALSE(cloud.expired());
  // The two checks enclose the 25 s, at about 24.9 and 25.1 s. Those 25 s are 1500 frames, and a
  // first hit plus 1500 / 31 = 48 whole gaps makes 49 hits.
  RunSeconds(0.2);
  EXPECT_TRUE(cloud.expired());
  // A hit every 31 frames of 1/60 s, as the time must be past the next attack time.
  EXPECT_EQ(inside.HP().Value(), 1000 - 49 * 3);
}

TEST_F(WeaponFixture, AMagnetPullsEnemiesInItsBoxTowardItsOwnSideWithItsPower) {
  struct Case {
    Vector2 direction;
    int magnetPower;
  };
  for (const Case c : {Case{{1.0f, 0.0f}, 10}, Case{{-1.0f, 0.0f}, 25}}) {
    SCOPED_TRACE(c.magnetPower);
    // Set before the magnet is placed, since Init receives the side.
    side.SetDirection(c.direction);
    // The box spans x 0.32 to 2.92 and y -0.32 to 0.32 whichever way the side faces.
    std::vector<GameObject*> units = {&PlaceEnemy({1.62f, 0.0f, 0.0f}),
                                      &PlaceEnemy({3.5f, 0.0f, 0.0f})};
    for (GameObject* unit : units) {
      // PlaceEnemy adds no body, and without one there would be no velocity to pull on. With
      // gravity off, any vertical speed would have to come from the magnet.
      auto& body = unit->AddComponent<Rigidbody2D>();
      body.SetMass(1.0f);
      body.SetGravityScale(0.0f);
    }
    RunSeconds(0.05);
    MagnetBlockMeta meta;
    auto& magnet = PlaceWeapon<MagnetWeaponBlockCtl>(meta);
    magnet.magnetPower = c.magnetPower;
    RunSeconds(0.2);  // 10 ticks, each adding power / 50 to the speed of a mass of 1
    const Vector2 pulled = units[0]->GetComponent<Rigidbody2D>()->velocity();
    // The pull goes against the side's direction: 10 * 10 / 50 gives -2 in the first case, 25 * 10
    // / 50 gives +5 in the second.
    EXPECT_NEAR(pulled.x, -c.direction.x * c.magnetPower * 10 / 50.0f, 0.05f);
    EXPECT_NEAR(pulled.y, 0.0f, 1e-4f);
    // Its near edge at 3.25 is past the box's end at 2.92.
    EXPECT_NEAR(units[1]->GetComponent<Rigidbody2D>()->velocity().x, 0.0f, 1e-4f);
    EXPECT_EQ(units[0]->GetComponent<UnitStatus>()->HP().Value(), 1000) << "no damage";
    for (GameObject* object : {units[0], units[1], &magnet.gameObject()})
      scene().Destroy(*object);
    engine.RunFrame();
  }
}

// Expects Init to throw std::invalid_argument with exactly this message when given another kind's
// meta. Each call builds its own engine and scene, so a rejected piece can't affect the next
// check. An exception of another type is not caught here and fails the test.
template <class Ctl>
void ExpectRejects(IWeaponBlockMeta& wrongMeta, const char* message) {
  HeadlessPlatform platform;
  Engine engine{platform};
  InstallAppSystems(engine);
  EnemyTeamDto side;
  GameObject& piece = engine.scenes().activeScene().Instantiate(
      [](GameObject& root) {
        // The piece gets a status as in the other tests, so that the wrong meta is the only thing
        // Init can object to.
        root.AddComponent<UnitStatus>().Setup(
            10, [] {}, 1);
        root.AddComponent<Ctl>();
      },
      "Weapon");
  try {
    piece.GetComponent<Ctl>()->Init(side, wrongMeta);
    ADD_FAILURE() << "no error for " << message;
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

TEST_F(WeaponFixture, ARocketStillLandsOnItsPointWhenFramesStepFurtherThanItsMargin) {
  RocketLauncherBlockMeta meta;
  PlaceTurret<RocketLauncherWeaponBlockCtl, RocketWeaponMovementCtl>(meta);
  GameObject& target = PlaceEnemy({2.9f, 0.3f, 0.0f});
  RunSeconds(0.1);
  ASSERT_EQ(shots, 1);
  // The point is about 3 units away and each step covers 0.5, so a rocket that only checked for
  // being within 0.1 of it after a step could jump over it.
  platform.SetFrameSeconds(0.2);  // half a unit a frame, five times the margin
  // Ten frames make 2 s, enough for the flight of about 1.2 s.
  for (int i = 0; i < 10; ++i)
    engine.RunFrame();
  EXPECT_EQ(target.GetComponent<UnitStatus>()->HP().Value(), 1000 - 20);
}

// Gives each weapon the meta of another kind: the bowgun gets the cannon's, the others the
// bowgun's. The messages are compared as a whole, so a change of wording in a weapon has to be
// made here too.
TEST(WeaponBlock, InitRejectsAnotherKindsPartNamingItsOwn) {
  CannonBlockMeta cannon;
  BowgunBlockMeta bowgun;
  ExpectRejects<BowgunWeaponBlockCtl>(cannon, "BowgunWeaponBlockMetaを渡して！");
  ExpectRejects<CannonWeaponBlockCtl>(bowgun, "CannonWeaponBlockMetaを渡して！");
  ExpectRejects<RocketLauncherWeaponBlockCtl>(bowgun, "RocketLauncherWeaponBlockMetaを渡して！");
  ExpectRejects<MudWeaponBlockCtl>(bowgun, "MudWeaponBlockMetaを渡して！");
  ExpectRejects<HedgehogWeaponBlockCtl>(bowgun, "HedgehogWeaponBlockMetaを渡して！");
  ExpectRejects<IronTrapWeaponBlockCtl>(bowgun, "IronTrapWeaponBlockMetaを渡して！");
  ExpectRejects<PoisonWeaponBlockCtl>(bowgun, "PoisonWeaponBlockMetaを渡して！");
  ExpectRejects<MagnetWeaponBlockCtl>(bowgun, "MagnetWeaponBlockMetaを渡して！");
}

}  // namespace
