/*
 * Checks that the registered templates yield working units: each kind lands, walks and shows its
 * frames, an attack switches the picture and damage shows the health bar. Objects come from Assets
 * by address, as in a battle, and are inspected through components and named children. Since the
 * templates are shared by the unit tests, a failure here can explain failures in a single kind's
 * tests.
 */
#include "battle/templates/UnitTemplates.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/art/BattleArt.h"
#include "battle/unit/kinds/KindFixture.h"
#include "platform/core/Animator.h"
#include "platform/core/SpriteRenderer.h"

using namespace kinds_test;
using State = CharacterMovementCtl::ActionState;

namespace {

using UnitKindTemplates = KindFixture;

// The list the landing test walks through. A new kind has to be added here and the expected count
// of 11 raised with it.
std::vector<std::unique_ptr<AbsUnitMeta>> EveryKind() {
  std::vector<std::unique_ptr<AbsUnitMeta>> kinds;
  kinds.push_back(std::make_unique<BarbarianMeta>());
  kinds.push_back(std::make_unique<CannonMeta>());
  kinds.push_back(std::make_unique<GiantMeta>());
  kinds.push_back(std::make_unique<HealerMeta>());
  kinds.push_back(std::make_unique<BlockerMeta>());
  kinds.push_back(std::make_unique<KnightMeta>());
  kinds.push_back(std::make_unique<YetiMeta>());
  kinds.push_back(std::make_unique<HeraclesMeta>());
  kinds.push_back(std::make_unique<NinjaMeta>());
  kinds.push_back(std::make_unique<GoblinMeta>());
  kinds.push_back(std::make_unique<BomberMeta>());
  return kinds;
}

// Compares sprites by name, so the frames fetched here need not be the same objects the renderer
// holds. A renderer without a sprite shows no pose and yields false.
bool Shows(const engine::SpriteRenderer& renderer, int unitId, UnitPose pose) {
  const auto frames = BattleArt::UnitFrames(unitId, pose);
  return renderer.sprite() &&
         std::any_of(frames.begin(), frames.end(), [&](const engine::Sprite& frame) {
           return frame.name == renderer.sprite()->name;
         });
}

}  // namespace

// Side by side, 3 apart: the healer walks to the nearest of its fellows.
TEST_F(UnitKindTemplates, EveryKindLandsAndMovesOnTheFloorForASecond) {
  const auto kinds = EveryKind();
  ASSERT_EQ(kinds.size(), 11u);
  std::vector<CharacterMovementCtl*> units;
  float x = 0.0f;
  for (const auto& meta : kinds) {
    // Launched one unit above the floor, so each has to fall and land before its height and state
    // are checked.
    units.push_back(&Launch(*meta, {x, 1.0f, 0.0f}));
    // The eleventh unit starts at x = 30, exactly the right edge of the 60 wide floor centred at
    // 0. A twelfth at this spacing would start beside the floor.
    x += 3.0f;
  }
  ASSERT_NO_THROW(RunSeconds(1.5));

  for (std::size_t i = 0; i < units.size(); ++i) {
    const AbsUnitMeta& meta = *kinds[i];
    CharacterMovementCtl& unit = *units[i];
    SCOPED_TRACE(meta.PrefabPath());
    const auto* box = unit.GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->offset().y, box->size().y / 2.0f, 1e-6f) << "feet at the pivot";
    EXPECT_GE(box->size().y, 0.5f);
    EXPECT_LE(box->size().y, 1.25f);
    EXPECT_NEAR(unit.transform().position().y, 0.0f, 0.05f) << "it stands on the floor";
    EXPECT_NE(unit.gameObject().Find(CharacterMovementCtl::KINTOUN), nullptr);
    EXPECT_NE(unit.gameObject().Find("UnitHealthCanvas/ImgHealthFrame/ImgHealthBar"), nullptr);
    const auto& renderer = *unit.GetComponent<engine::SpriteRenderer>();
    // The knight begins by stepping back and is still doing so after 1.5 s; the other kinds must
    // be walking forward.
    const bool backing = meta.ID() == AbsUnitMeta::ID_KNIGHT;
    EXPECT_EQ(unit.actionState(), backing ? State::WalkBack : State::Walk);
    EXPECT_TRUE(Shows(renderer, meta.ID(), UnitPose::Walk)) << "the walk is animated";
  }
}

TEST_F(UnitKindTemplates, AnAttackShowsTheAttackFramesAndTheHitBar) {
  const BarbarianMeta& meta = NewMeta<BarbarianMeta>();
  UnitStatus& block = Piece(ObjType::Block, {-1.5f, 0.5f, 0.0f}, 1000);
  CharacterMovementCtl& unit = Launch(meta, {0.0f, 0.02f, 0.0f});
  const auto& renderer = *unit.GetComponent<engine::SpriteRenderer>();

  bool attackShown = false;
  ASSERT_TRUE(RunUntil([&] {
    // Sampled before each frame and remembered, because the attack frames may be gone again by the
    // time the damage shows.
    attackShown = attackShown || Shows(renderer, meta.ID(), UnitPose::Attack);
    return block.HP().Value() < 1000;
  }));
  EXPECT_TRUE(attackShown);
  unit.GetComponent<UnitStatus>()->TakeDamage(10);
  RunSeconds(0.05);
  EXPECT_TRUE(unit.gameObject().Find("UnitHealthCanvas/ImgHealthFrame")->activeSelf());
  const auto* bar = unit.gameObject().Find("UnitHealthCanvas/ImgHealthFrame/ImgHealthBar");
  // The bar is scaled by the share of hit points left: a unit with 100 would show 0.9 after losing
  // 10.
  EXPECT_NEAR(bar->transform().localScale().x, 1.0f - 10.0f / meta.HP(), 1e-4f);
}

TEST_F(UnitKindTemplates, TheHelpersOfTheKindsAreRegisteredAtTheirAddresses) {
  auto& assets = engine.GetSystem<engine::Assets>();
  for (const char* address :
       {"Prefabs/Units/Soul", "Prefabs/Units/Shuriken", "Prefabs/Units/Bullet"}) {
    SCOPED_TRACE(address);
    engine::GameObject* made = nullptr;
    ASSERT_NO_THROW(made = &assets.Instantiate(address));
    EXPECT_NE(made->GetComponent<engine::SpriteRenderer>(), nullptr);
  }
  EXPECT_NO_THROW(RegisterUnitTemplates(assets)) << "registering twice changes nothing";
  // These helpers were never set up, and running frames with them in the scene must still not
  // throw.
  ASSERT_NO_THROW(RunSeconds(0.1));
}
