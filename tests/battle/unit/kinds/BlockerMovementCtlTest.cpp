/*
 * Launches a blocker at a fixed height toward one piece and measures how far the piece has been
 * moved after three seconds. The parameters vary the piece's type and vertical span, which
 * together decide whether it is pushed, while its hit points must stay untouched in every case.
 */
#include "battle/unit/kinds/BlockerMovementCtl.h"

#include "battle/unit/kinds/KindFixture.h"

using namespace kinds_test;

namespace {

struct PushCase {
  // Becomes part of the test's name, so it must be unique in the list and contain no spaces.
  const char* name;
  ObjType type;
  float bottom;  // of the piece, with the blocker's feet at 2 and its head at 2.85
  float height;
  bool pushed;
};

class BlockerAhead : public KindFixture, public ::testing::WithParamInterface<PushCase> {};

}  // namespace

// A flying blocker keeps its height, so pieces can sit under its feet as well as over its head.
TEST_P(BlockerAhead, PushesOnlyBlocksAtItsHeightAndNeverACrystal) {
  const PushCase& c = GetParam();
  const BlockerMeta& meta = NewMeta<BlockerMeta>();
  const bool crystal = c.type == ObjType::Crystal || c.type == ObjType::MiniCrystal;
  // Crystals are placed by their bottom edge and blocks by their centre, so a block 0.4 high with
  // its bottom at 2.2 is placed at 2.4.
  const float y = crystal ? c.bottom : c.bottom + c.height / 2.0f;
  UnitStatus& piece = Piece(c.type, {-0.9f, y, 0.0f}, 1000, {1.0f, c.height});
  BlockerMovementCtl& blocker = Launch<BlockerMovementCtl>(meta, {0.0f, 2.0f, 0.0f}, true);
  EXPECT_EQ(blocker.gameObject().layer(), side.AllyBlockerLayer());

  RunSeconds(3.0);
  // Pushing goes toward negative x, so the difference is positive when the piece has moved.
  const float moved = -0.9f - piece.transform().position().x;
  if (c.pushed)
    EXPECT_GT(moved, 0.3f);
  else
    EXPECT_FLOAT_EQ(moved, 0.0f);
  EXPECT_EQ(piece.HP().Value(), 1000) << "the blocker never attacks";
  EXPECT_EQ(blocker.actionState(), CharacterMovementCtl::ActionState::Walk);
}

// A block is pushed when its span meets 2 to 2.85. The one above starts at 2.9, and the one below
// ends at 0.95 + 1.0 = 1.95, so both miss narrowly. The crystals do overlap that span and are left
// alone for their type.
INSTANTIATE_TEST_SUITE_P(
    Kind, BlockerAhead,
    ::testing::Values(PushCase{"BlockAtItsHeight", ObjType::Block, 2.2f, 0.4f, true},
                      PushCase{"TallBlockAcrossIt", ObjType::Block, 1.0f, 3.0f, true},
                      PushCase{"WeaponBlockAtItsHeight", ObjType::WeaponBlock, 2.0f, 1.0f, true},
                      PushCase{"BlockOverItsHead", ObjType::Block, 2.9f, 1.0f, false},
                      PushCase{"BlockUnderItsFeet", ObjType::Block, 0.95f, 1.0f, false},
                      PushCase{"Crystal", ObjType::Crystal, 2.0f, 1.0f, false},
                      PushCase{"MiniCrystal", ObjType::MiniCrystal, 2.0f, 0.5f, false}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return info.param.name; });
