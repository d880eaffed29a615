// The ordinary block kinds. They differ only by the values of the block kind table.
#pragma once

#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/BlockKindValues.h"

template <int KindId>
class BlockKind : public AbsBlockMeta {
 public:
  BlockKind() : AbsBlockMeta(BlockKindValuesOf(KindId)) {}
};

class SandBlockMeta final : public BlockKind<AbsBlockMeta::ID_SAND> {};
class WoodBlockMeta final : public BlockKind<AbsBlockMeta::ID_WOOD> {};
class BrickBlockMeta final : public BlockKind<AbsBlockMeta::ID_BRICK> {};
class CopperBlockMeta final : public BlockKind<AbsBlockMeta::ID_COPPER> {};
class RockBlockMeta final : public BlockKind<AbsBlockMeta::ID_ROCK> {};
class IronBlockMeta final : public BlockKind<AbsBlockMeta::ID_IRON> {};
class SapphireBlockMeta final : public BlockKind<AbsBlockMeta::ID_SAPPHIRE> {};
class DiamondBlockMeta final : public BlockKind<AbsBlockMeta::ID_DIAMOND> {};
// Built with 0 hit points and a damage rate of 0: both come from the level sheet alone.
class GelBlockMeta final : public BlockKind<AbsBlockMeta::ID_GEL> {};
