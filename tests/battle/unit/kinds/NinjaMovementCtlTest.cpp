/*
 * Plays a ninja through walking, throwing and being shot at in the fixture's headless battle. The
 * first test ties stealth and transparency to the walk state, the second flies a single star set
 * up by hand, and the third adds a defending bowgun that records the ninja's state at each shot.
 * Frames are stepped until a state or hit point change appears, so the checks don't depend on
 * exact timings.
 */
#include "battle/unit/kinds/NinjaMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"
#include "battle/unit/kinds/ShurikenMovementCtl.h"
#include "fortress/weapons/BowgunWeaponBlockCtl.h"
#include "gamedata/blocks/WeaponBlockMetas.h"
#include "platform/core/SpriteRenderer.h"

using namespace kinds_test;
using State = CharacterMovementCtl::ActionState;

namespace {
using NinjaKind = KindFixture;
}  // namespace

TEST_F(NinjaKind, IsStealthyExactlyWhileItWalksAndItsStarHurtsEveryFoeOnItsLine) {
  const NinjaMeta& meta = NewMeta<NinjaMeta>();
  UnitStatus& first = EnemyUnit({-2.5f, 0.0f, 0.0f}, 1000, true);
  UnitStatus& second = EnemyUnit({-3.0f, 0.0f, 0.0f}, 1000, true);
  NinjaMovementCtl& ninja = Launch<NinjaMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  const auto& vars = *ninja.GetComponent<UnitVars>();
  const auto& look = *ninja.GetComponent<engine::SpriteRenderer>();

  RunSeconds(0.5);
  ASSERT_EQ(ninja.actionState(), State::Walk);
  EXPECT_EQ(vars.ObjState(), ObjState::Stealth);
  EXPECT_FLOAT_EQ(look.color().a, NinjaMovementCtl::STEALTH_ALPHA);

  ASSERT_TRUE(RunUntil([&] { return ninja.actionState() == State::Attack; }));
  EXPECT_EQ(vars.ObjState(), ObjState::Default) << "targetable while it throws";
  EXPECT_FLOAT_EQ(look.color().a, NinjaMovementCtl::NORMAL_ALPHA);

  // The farther foe is awaited: once the star has reached it, the nearer one on the same line must
  // have been hit already.
  ASSERT_TRUE(RunUntil([&] { return second.HP().Value() < 1000; }, 3.0));
  EXPECT_EQ(first.HP().Value(), 1000 - meta.AttackPower());
  EXPECT_EQ(second.HP().Value(), 1000 - meta.AttackPower());
}

TEST_F(NinjaKind, AStarFliesItsRangeSparingItsOwnSideAndIsGone) {
  const NinjaMeta& meta = NewMeta<NinjaMeta>();
  NinjaMovementCtl& ninja = Launch<NinjaMovementCtl>(meta, {0.0f, 0.02f, 0.0f});
  UnitStatus& mark = EnemyUnit({-5.0f, 0.0f, 0.0f}, 1000, true);
  UnitStatus& friendOnTheWay = AllyUnit({-1.0f, 0.0f, 0.0f}, 1000);
  engine.RunFrame();

  // The star is instantiated here rather than thrown, so it starts at x = 0 and its negated x is
  // the distance flown.
  engine::GameObject& star =
      engine.GetSystem<engine::Assets>().Instantiate(NinjaMovementCtl::SHURIKEN_PREFAB);
  star.transform().SetPosition({0.0f, 0.4f, 0.0f});
  star.GetComponent<ShurikenMovementCtl>()->Setup(side, meta, mark.transform(),
                                                  *ninja.GetComponent<UnitVars>());
  // Watches the star's life without extending it. The loop below tests it before touching `star`,
  // whose reference dangles once the star is removed.
  auto alive = star.lifetime();
  EXPECT_EQ(star.layer(), side.AllyWeaponLayer());

  float flown = 0.0f;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!alive.expired())
          flown = -star.transform().position().x;
        return alive.expired();
      },
      2.0));
  // `flown` holds the position seen in the last check before removal, up to a step short of the
  // end, hence the tolerance.
  EXPECT_NEAR(flown, ShurikenMovementCtl::MAX_RANGE, 0.1f);
  EXPECT_EQ(mark.HP().Value(), 1000);
  EXPECT_EQ(friendOnTheWay.HP().Value(), 1000) << "stars hurt only the other side";
  EXPECT_EQ(ninja.GetComponent<UnitStatus>()->HP().Value(), meta.HP());
}

// A bowgun of the defender stands past a block the ninja will stop at; the ninja walks inside
// the bowgun's circle the whole way.
TEST_F(NinjaKind, TheFortressTurretsLetItWalkByAndShootItOnlyWhileItThrows) {
  const NinjaMeta& meta = NewMeta<NinjaMeta>();
  TeamValues fortress = DefenderValues();
  // DefenderValues changes only team, direction and layer, so the masks are still the attacker's.
  // Without this line the bowgun would look for targets on its own side's layers.
  fortress.enemyLayerMask = LayerName::AllyMask | LayerName::AllyBlockerMask;
  fortress.allyWeaponLayer = LayerName::EnemyWeapon;
  const StoredTeamDto defender(fortress);
  BowgunBlockMeta bowgunMeta;
  engine::GameObject& piece = scene().CreateObject("Bowgun");
  piece.transform().SetPosition({-3.0f, 0.5f, 0.0f});
  auto& bowgun = piece.AddComponent<BowgunWeaponBlockCtl>();
  NinjaMovementCtl* ninja = nullptr;
  std::vector<State> shotAt;
  // The callback runs when an arrow is created and reads the ninja's state at that moment. `ninja`
  // is still null here, so no frame may run before Launch has set it.
  bowgun.projectilePrefab = std::make_shared<engine::Template>(
      "Weapons/Arrow", [&](engine::GameObject&) { shotAt.push_back(ninja->actionState()); });
  bowgun.Init(defender, bowgunMeta);
  Piece(ObjType::Block, {-2.5f, 0.5f, 0.0f}, 100000);
  ninja = &Launch<NinjaMovementCtl>(meta, {0.0f, 0.02f, 0.0f});

  RunSeconds(0.5);
  ASSERT_EQ(ninja->actionState(), State::Walk);
  ASSERT_TRUE(RunUntil([&] { return ninja->actionState() == State::Attack; }));
  RunSeconds(4.0);
  // Without a shot the loop below would pass without checking anything.
  ASSERT_FALSE(shotAt.empty()) << "a throwing ninja is a target";
  for (State state : shotAt)
    EXPECT_NE(state, State::Walk) << "no shot at a walking ninja";
}
