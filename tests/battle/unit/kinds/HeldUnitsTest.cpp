// Nothing holds a unit for good on a battle field: allies pass through each other, a piece that
// falls on a unit is fought or slipped out from under, and a unit stopped on top of a piece
// fights the piece it stands on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/field/BattleCollisionMatrix.h"
#include "battle/unit/kinds/KindFixture.h"
#include "fortress/templates/FortressTemplates.h"
#include "platform/physics/Rigidbody2D.h"

using namespace kinds_test;
using State = CharacterMovementCtl::ActionState;

namespace {

class HeldUnits : public KindFixture {
 protected:
  HeldUnits() { BattleCollisionMatrix::Apply(); }

  // A fortress piece that falls like the shipped ones (a dynamic body of their mass).
  UnitStatus& FallingPiece(engine::Vector3 at, int hp) {
    UnitStatus& status = Piece(ObjType::Block, at, hp);
    auto& rb = status.gameObject().AddComponent<engine::Rigidbody2D>();
    rb.SetMass(PieceTemplate::MASS);
    rb.SetFreezeRotation(true);
    return status;
  }
  static float Feet(const CharacterMovementCtl& unit) { return unit.transform().position().y; }
  static float X(const CharacterMovementCtl& unit) { return unit.transform().position().x; }
};

}  // namespace

TEST_F(HeldUnits, TwoAlliesLandingOnEachOtherBothReachTheFloorAndWalk) {
  const AbsUnitMeta& meta = NewMeta<BarbarianMeta>();
  CharacterMovementCtl& below = Launch(meta, {0.0f, 0.02f, 0.0f});
  CharacterMovementCtl& above = Launch(meta, {0.0f, 1.0f, 0.0f});
  RunSeconds(1.5);
  for (const CharacterMovementCtl* unit : {&below, &above}) {
    EXPECT_NEAR(Feet(*unit), 0.0f, 0.05f) << "on the floor";
    EXPECT_EQ(unit->actionState(), State::Walk);
    EXPECT_LT(X(*unit), -0.2f) << "walking toward the enemy";
  }
}

TEST_F(HeldUnits, AUnitUnderAFallenPieceFightsItOrSlipsOutWithinAFewSeconds) {
  // Kinds that hit pieces, one that only thrusts ahead and steps back, one that never attacks.
  struct Case {
    const char* kind;
    const AbsUnitMeta* meta;
  };
  const Case cases[] = {
      {"barbarian", &NewMeta<BarbarianMeta>()},
      {"giant", &NewMeta<GiantMeta>()},
      {"knight", &NewMeta<KnightMeta>()},
      {"blocker", &NewMeta<BlockerMeta>()},
  };
  float x = 20.0f;  // each case on a clear stretch of the floor
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CharacterMovementCtl& unit = Launch(*c.meta, {x, 0.02f, 0.0f});
    RunSeconds(0.1);
    const float top = unit.colliderSize().y + 0.02f;
    // Just behind the unit's front edge, resting on its head: out of its reach box.
    UnitStatus& piece = FallingPiece({X(unit) - 0.3f, top + 0.6f, 0.0f}, 100000);
    const float pieceX = piece.transform().position().x;
    RunSeconds(4.0);
    const bool fought = piece.HP().Value() < 100000;
    const bool slippedOut = std::abs(X(unit) - pieceX) > 0.6f;
    EXPECT_TRUE(fought || slippedOut)
        << "unit at " << X(unit) << ", piece at " << piece.transform().position().x << " hp "
        << piece.HP().Value();
    x -= 12.0f;
    piece.gameObject().scene().Destroy(piece.gameObject());
    unit.gameObject().scene().Destroy(unit.gameObject());
    RunSeconds(0.1);
  }
}

TEST_F(HeldUnits, AUnitStoppedOnTopOfTheCrystalAtTheWallFightsIt) {
  engine::GameObject& wall = scene().CreateObject("wall_left_stub");
  wall.transform().SetPosition({-4.5f, 0.0f, 0.0f});
  wall.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 20.0f});
  UnitStatus& crystal = Piece(ObjType::Crystal, {-3.4f, 0.0f, 0.0f}, 1000, {1.2f, 1.8f});
  CharacterMovementCtl& unit = Launch(NewMeta<BarbarianMeta>(), {-3.0f, 1.85f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return crystal.HP().Value() < 1000; }, 4.0))
      << "unit at (" << X(unit) << ", " << Feet(unit) << ")";
  EXPECT_GT(Feet(unit), 1.7f) << "it fights from on top";
}
