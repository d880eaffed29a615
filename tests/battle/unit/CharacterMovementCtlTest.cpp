/*
 * Runs a combat unit through real engine frames and checks how it falls, walks, attacks, is
 * slowed, knocks back, flies and dies. The fixture lays a floor with its top at y = 0; Launch
 * builds and sets up a unit above it, and EnemyBlock places targets, in these tests straight below
 * it or on the negative x side toward which it walks. Most tests then run frames until a state or
 * hit point value changes. Hit points and attack power are fixed in the constructor, and the
 * expected damage counts rest on them. StateObserver and Destroyer are static, so they are reset
 * first.
 */
#include "battle/unit/CharacterMovementCtl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/spawn/UnitProductionDto.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/FlyCtl.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "fortress/battle/BlockVars.h"
#include "fortress/battle/CrystalVars.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Physics2D.h"
#include "shell/LayerName.h"

using namespace engine;
using State = CharacterMovementCtl::ActionState;

namespace {

// An attack clip of 0.5 s: the hit at 0.25 s, the end at 0.5 s.
std::shared_ptr<const AnimatorController> UnitAnimations() {
  // The trigger can start an attack from any state. The way back from Attack to Idle has no
  // condition, so the unit returns to Idle by itself and a new trigger can start the next attack.
  auto c = std::make_shared<AnimatorController>();
  c->AddClip({"Idle", 1.0f, true});
  c->AddClip({"Attack", 0.5f, false, 1, {{"OnAttack", 0.25f}, {"OnAnimExit", 0.5f}}});
  c->AddState("Idle", "Idle");
  c->AddState("Attack", "Attack");
  c->AddBool(CharacterMovementCtl::IS_MOVING);
  c->AddTrigger(CharacterMovementCtl::TRIGGER_ATTACK);
  c->AddTransition({std::string(kAnyState), "Attack", {{CharacterMovementCtl::TRIGGER_ATTACK}}});
  c->AddTransition({"Attack", "Idle", {}, true, 1.0f});
  c->SetDefaultState("Idle");
  return c;
}

struct UnitFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  AllyTeamDto side;
  BarbarianMeta meta;
  std::shared_ptr<SpawnPanelModel> panel = SpawnPanelModel::Create();

  // The observer is reset before the panel is attached to it; the other way round, the reset could
  // drop the panel that the death tests count on.
  UnitFixture() {
    InstallAppSystems(engine);
    StateObserver::Reset();
    Destroyer::Reset();
    // With an attack power of 20, a block of 50 hit points goes to 30, 10 and -10, and a crystal
    // of 30 to 10 and -10. With 100 hit points of its own, the unit dies from one blow of 150.
    meta.SetHP(100);
    meta.SetAttackPower(20);
    StateObserver::Instance().SetSpawnPanelModel(panel);
    panel->AddItem({std::make_shared<BarbarianMeta>(), 3});
    GameObject& floor = scene().CreateObject("Floor");
    floor.SetLayer(LayerName::WallBottom);
    // Centred at -0.5 and one unit high, the floor has its top at y = 0 and reaches from x = -20
    // to 20. Units launched at y = 0.05 therefore start just above it.
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<BoxCollider2D>().SetSize({40.0f, 1.0f});
  }

  Scene& scene() { return engine.scenes().activeScene(); }

  // Builds a unit whose origin is its feet, moves it into place and then calls Setup with the
  // fixture's side and meta. FlyCtl starts disabled and the KINTOUN child inactive, as for a
  // walking unit; the flying test calls SetupForFly afterwards.
  CharacterMovementCtl& Launch(Vector3 at, GameObject* soul = nullptr) {
    GameObject& unit = scene().Instantiate(
        [](GameObject& root) {
          auto& rb = root.AddComponent<Rigidbody2D>();
          rb.SetMass(1.0f);
          rb.SetFreezeRotation(true);
          auto& box = root.AddComponent<BoxCollider2D>();
          box.SetSize({0.5f, 1.0f});
          box.SetOffset({0.0f, 0.5f});
          root.AddComponent<UnitStatus>();
          root.AddComponent<UnitVars>();
          root.AddComponent<Animator>(UnitAnimations());
          root.AddComponent<FlyCtl>().SetEnabled(false);
          root.AddComponent<CharacterMovementCtl>();
          root.scene().CreateObject(CharacterMovementCtl::KINTOUN, &root).SetActive(false);
        },
        "Unit");
    unit.transform().SetPosition(at);
    auto& ctl = *unit.GetComponent<CharacterMovementCtl>();
    ctl.Setup(side, meta, soul);
    return ctl;
  }

  // A block that destroys itself when its hit points run out. The returned reference dangles from
  // then on, so a test that breaks the block has to take its lifetime handle or subscribe to its
  // hit points beforehand.
  UnitStatus& EnemyBlock(Vector3 at, int hp) {
    GameObject& block = scene().CreateObject("Block");
    block.SetLayer(LayerName::EnemyFacility);
    block.transform().SetPosition(at);
    block.AddComponent<BoxCollider2D>();
    auto& status = block.AddComponent<UnitStatus>();
    status.Setup(
        hp, [&block] { block.scene().Destroy(block); }, 1);
    block.AddComponent<BlockVars>().SetUnitStatus(&status);
    return status;
  }

  // Counts 60 frames to the second and drops any fraction, so 0.2 s is 12 frames and 1.1 s is 66.
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(UnitFixture, AReleasedUnitIdlesInTheAirThenWalksTowardTheEnemyAtItsSpeed) {
  CharacterMovementCtl& unit = Launch({0.0f, 3.0f, 0.0f});
  auto& rb = *unit.GetComponent<Rigidbody2D>();

  // After 12 frames the unit is still falling from y = 3, so it must not have begun to move
  // sideways.
  RunSeconds(0.2);
  EXPECT_EQ(unit.actionState(), State::Idle);
  EXPECT_FLOAT_EQ(rb.velocity().x, 0.0f);

  RunSeconds(2.0);
  EXPECT_EQ(unit.actionState(), State::Walk);
  EXPECT_LT(rb.velocity().x, 0.0f) << "the attacker walks toward negative x";
  EXPECT_LE(std::abs(rb.velocity().x), meta.Speed() + 0.2f + 1e-3f);
  EXPECT_TRUE(unit.gameObject().GetComponent<Animator>()->GetBool(CharacterMovementCtl::IS_MOVING));
  EXPECT_EQ(unit.transform().localScale(), side.Scale());
}

TEST_F(UnitFixture, AUnitReleasedAboveAnEnemyBlockIdlesUntilItLandsOnItThenWalks) {
  // The block is centred at 0.5, so its top is at y = 1, which is where the unit's feet have to
  // come to rest.
  EnemyBlock({0.0f, 0.5f, 0.0f}, 1000);
  CharacterMovementCtl& unit = Launch({0.0f, 4.0f, 0.0f});

  RunSeconds(0.2);
  EXPECT_EQ(unit.actionState(), State::Idle);
  // Stops at the first frame that is not idle, so the height below is read just as the unit lands;
  // 120 frames are the limit.
  for (int i = 0; i < 120 && unit.actionState() == State::Idle; ++i)
    engine.RunFrame();
  EXPECT_EQ(unit.actionState(), State::Walk);
  EXPECT_NEAR(unit.transform().position().y, 1.0f, 0.05f) << "it stands on the block";
}

TEST_F(UnitFixture, AttacksTheEnemyInReachEachAnimationThenWalksOnWhenItBreaks) {
  UnitStatus& block = EnemyBlock({-2.0f, 0.5f, 0.0f}, 50);
  // Taken now because the reference to the block can't be used once it has broken.
  auto blockAlive = block.gameObject().lifetime();
  CharacterMovementCtl& unit = Launch({0.0f, 0.05f, 0.0f});

  // Ends on the frame of the first hit, which fixes the starting point for the timing of the next
  // two.
  for (int i = 0; i < 600 && block.HP().Value() == 50; ++i)
    engine.RunFrame();
  EXPECT_EQ(block.HP().Value(), 30) << "one hit of the meta's attack power";
  EXPECT_EQ(unit.actionState(), State::Attack);
  const float stoppedAt = unit.transform().position().x;

  // The broken block is removed at once; its last hit points are seen through its own stream.
  int lastHp = block.HP().Value();
  block.HP().Subscribe([&lastHp](int hp) { lastHp = hp; }).AddTo(block.gameObject());
  // A clip lasts 0.5 s and hits once, so the next blows fall about 0.5 s and 1.0 s after the
  // first; 1.1 s takes in both.
  RunSeconds(1.1);
  EXPECT_EQ(lastHp, -10) << "two more hits, one per animation";
  EXPECT_TRUE(blockAlive.expired());
  RunSeconds(1.0);
  EXPECT_EQ(unit.actionState(), State::Walk);
  EXPECT_LT(unit.transform().position().x, stoppedAt - 0.1f);
}

TEST_F(UnitFixture, ATargetGoneBeforeTheHitFrameIsSparedAndTheUnitWalksOn) {
  UnitStatus& block = EnemyBlock({-2.0f, 0.5f, 0.0f}, 1000);
  CharacterMovementCtl& unit = Launch({0.0f, 0.05f, 0.0f});
  // Leaves the loop on the first frame of the attack, while the hit, 0.25 s into the clip, is
  // still to come. The block is destroyed within that gap.
  for (int i = 0; i < 600 && unit.actionState() != State::Attack; ++i)
    engine.RunFrame();
  ASSERT_EQ(unit.actionState(), State::Attack);

  scene().Destroy(block.gameObject());
  RunSeconds(1.0);

  EXPECT_EQ(unit.actionState(), State::Walk);
  EXPECT_EQ(unit.target(), nullptr);
}

TEST_F(UnitFixture, TheHitEffectMeetsACrystalAtTheUnitsHeightAndSkipsAKill) {
  GameObject& crystal = scene().CreateObject("Crystal");
  crystal.SetLayer(LayerName::EnemyFacility);
  crystal.transform().SetPosition({-2.0f, 0.0f, 0.0f});
  auto& box = crystal.AddComponent<BoxCollider2D>();
  // One unit wide around x = -2, the crystal has its facing side at -1.5. It is 4 high, so its own
  // centre lies well above the unit's, which shows which height the effect uses.
  box.SetSize({1.0f, 4.0f});
  box.SetOffset({0.0f, 2.0f});
  auto& status = crystal.AddComponent<UnitStatus>();
  // The callback is empty, so the crystal stays in the scene at zero or less and its hit points
  // can still be read at the end.
  status.Setup(30, {}, 1);
  crystal.AddComponent<CrystalVars>().Setup();
  auto effect = std::make_shared<Template>(
      "Effects/Hit", [](GameObject& root) { root.AddComponent<ParticleSystem>(); });

  GameObject& unitObject = scene().Instantiate(
      [&](GameObject& root) {
        auto& rb = root.AddComponent<Rigidbody2D>();
        rb.SetFreezeRotation(true);
        root.AddComponent<BoxCollider2D>().SetSize({0.5f, 1.0f});
        root.GetComponent<BoxCollider2D>()->SetOffset({0.0f, 0.5f});
        root.AddComponent<UnitStatus>();
        root.AddComponent<UnitVars>();
        root.AddComponent<Animator>(UnitAnimations());
        root.AddComponent<CharacterMovementCtl>().attackEffectPrefab = effect;
      },
      "Unit");
  unitObject.transform().SetPosition({0.0f, 0.05f, 0.0f});
  auto& unit = *unitObject.GetComponent<CharacterMovementCtl>();
  unit.Setup(side, meta, nullptr);
  // Setup has already created the effect's object, found here under the last part of the
  // template's address.
  ParticleSystem& hit = *scene().Find("Hit")->GetComponent<ParticleSystem>();
  EXPECT_FALSE(hit.isPlaying()) << "the effect waits, stopped";

  for (int i = 0; i < 600 && status.HP().Value() == 30; ++i)
    engine.RunFrame();
  ASSERT_TRUE(hit.isPlaying());
  const Vector3 at = hit.transform().position();
  EXPECT_NEAR(at.x, -1.5f, 1e-3f) << "the crystal's side facing the unit";
  EXPECT_NEAR(at.y, unitObject.GetComponent<UnitVars>()->CenterPos().y, 1e-3f);

  // Stopped by hand so that the final check can't mistake the first blow's effect for a new one.
  // The second blow takes the crystal from 10 to -10 and must not start it again.
  hit.Stop(true);
  for (int i = 0; i < 600 && status.HP().Value() == 10; ++i)
    engine.RunFrame();
  EXPECT_EQ(status.HP().Value(), -10);
  EXPECT_FALSE(hit.isPlaying()) << "no hit effect on a blow that empties the target";
}

TEST_F(UnitFixture, ASlowedUnitWalksAtItsSlowedSpeedUntilTheSlowWearsOff) {
  CharacterMovementCtl& unit = Launch({0.0f, 0.05f, 0.0f});
  auto& status = *unit.GetComponent<UnitStatus>();
  // Walking lowers x, so start minus end is a positive distance. Measuring also moves the
  // simulation on by a second, which counts toward the length of the slow below.
  auto walkedInASecond = [&] {
    const float from = unit.transform().position().x;
    RunSeconds(1.0);
    return from - unit.transform().position().x;
  };
  RunSeconds(0.5);
  const float normal = walkedInASecond();

  // A factor of 0.25 for 3 s. Half a second passes, then a second is measured, then two more pass:
  // 3.5 s in all, so the slow has ended when the status is read.
  status.OnSlow().OnNext({0.25f, 3.0f});
  RunSeconds(0.5);
  EXPECT_LT(walkedInASecond(), normal * 0.5f);

  RunSeconds(2.0);
  EXPECT_EQ(status.SlowStatus(), UnitStatus::DEFAULT_SLOW_STATUS);
  EXPECT_GT(walkedInASecond(), normal * 0.8f);
}

TEST_F(UnitFixture, KnockBackIsMirroredForATargetOnTheRight) {
  struct Case {
    float targetX;
    float expectedVx;
  };
  // The push has a length of 2√2 along the diagonal, so 2 on each axis for a body of mass 1. A
  // target at -3 gets +2 on x and one at 3 gets -2; y stays 2 for both.
  const Case cases[] = {{-3.0f, 2.0f}, {3.0f, -2.0f}};
  CharacterMovementCtl& unit = Launch({0.0f, 0.05f, 0.0f});
  for (const Case& c : cases) {
    GameObject& target = scene().CreateObject("Target");
    target.transform().SetPosition({c.targetX, 5.0f, 0.0f});
    auto& rb = target.AddComponent<Rigidbody2D>();
    rb.SetMass(1.0f);
    // Without gravity the body is still at rest after the frame below, so the velocity read
    // afterwards comes from the knock back alone.
    rb.SetGravityScale(0.0f);
    target.AddComponent<BoxCollider2D>();
    engine.RunFrame();

    unit.KnockBack(target.transform(), {1.0f, 1.0f}, 2.0f * std::sqrt(2.0f));

    EXPECT_NEAR(rb.velocity().x, c.expectedVx, 1e-4f) << "target at " << c.targetX;
    EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-4f);
  }
}

TEST_F(UnitFixture, DeathCountsOnceFreesTheSoulAndRemovesTheUnit) {
  GameObject& soul = scene().CreateObject("Soul");
  soul.SetActive(false);
  CharacterMovementCtl& unit = Launch({1.0f, 0.05f, 0.0f}, &soul);
  auto alive = unit.gameObject().lifetime();
  auto& status = *unit.GetComponent<UnitStatus>();
  const int before = panel->UnitRemainingCount();

  // The first blow already takes the unit from 100 to -50. The second falls on a dead unit and
  // must not lower the count again.
  status.TakeDamage(150);
  status.TakeDamage(150);

  EXPECT_EQ(panel->UnitRemainingCount(), before - 1);
  EXPECT_TRUE(soul.activeSelf());
  EXPECT_FLOAT_EQ(soul.transform().position().x, 1.0f);
  // Death doesn't destroy the unit at once: it is moved to OFFSET_Y and disabled first, so it can
  // still be read here. It is gone after the 18 frames below.
  EXPECT_FLOAT_EQ(unit.transform().position().y, Destroyer::OFFSET_Y);
  EXPECT_FALSE(unit.enabled());
  RunSeconds(0.3);
  EXPECT_TRUE(alive.expired());
}

TEST_F(UnitFixture, AtTheBattleEndEveryUnitVanishesAndNoDeathIsCounted) {
  CharacterMovementCtl& a = Launch({0.0f, 0.05f, 0.0f});
  CharacterMovementCtl& b = Launch({2.0f, 0.05f, 0.0f});
  auto aAlive = a.gameObject().lifetime();
  auto bAlive = b.gameObject().lifetime();
  const int before = panel->UnitRemainingCount();

  // The end is announced before the lethal blow, so that death must not reach the panel's count.
  // Both units are gone one frame later, the unhurt one included.
  StateObserver::Instance().IsBattleEnd().SetValue(true);
  a.GetComponent<UnitStatus>()->TakeDamage(1000);
  engine.RunFrame();

  EXPECT_TRUE(aAlive.expired());
  EXPECT_TRUE(bAlive.expired());
  EXPECT_EQ(panel->UnitRemainingCount(), before);
}

TEST_F(UnitFixture, AFlyingUnitKeepsItsHeightAndAttacksWithoutFalling) {
  UnitStatus& target = EnemyBlock({-3.0f, 3.0f, 0.0f}, 1000);
  target.gameObject().GetComponent<BoxCollider2D>()->SetSize({1.0f, 1.0f});
  CharacterMovementCtl& unit = Launch({0.0f, 3.0f, 0.0f});
  // Called after Setup, which Launch has already run. A unit without it would idle and fall from
  // this height, as the first test shows.
  unit.SetupForFly();

  RunSeconds(0.5);
  EXPECT_EQ(unit.actionState(), State::Walk) << "a flying unit is never airborne-idle";
  EXPECT_TRUE(unit.gameObject().Find(CharacterMovementCtl::KINTOUN)->activeSelf());

  for (int i = 0; i < 900 && target.HP().Value() == 1000; ++i)
    engine.RunFrame();
  EXPECT_LT(target.HP().Value(), 1000);
  EXPECT_NEAR(unit.transform().position().y, 3.0f, 1e-3f);
}

TEST_F(UnitFixture, AStateWithoutStepsIsRefused) {
  // Forces an action state for which the controller has no steps, which the ordinary SetStatus is
  // not relied on to reach.
  struct Catching : CharacterMovementCtl {
    bool SetStatus() override {
      SetActionState(ActionState::Catch);
      return true;
    }
  };
  GameObject& unit = scene().Instantiate(
      [](GameObject& root) {
        root.AddComponent<Rigidbody2D>();
        root.AddComponent<BoxCollider2D>();
        root.AddComponent<UnitStatus>();
        root.AddComponent<UnitVars>();
        root.AddComponent<Catching>();
      },
      "Catcher");
  auto& ctl = *unit.GetComponent<Catching>();
  ctl.Setup(side, meta, nullptr);
  try {
    // Called directly, with no frame run before it, so the exception arrives in this try block and
    // not inside the engine's loop.
    ctl.FixedUpdate();
    FAIL() << "expected a refusal";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "ActionState未実装です。");
  }
}
