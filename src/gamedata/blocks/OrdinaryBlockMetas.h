// The ordinary block kinds. They differ only by the values of the block kind table.
#pragma once

#include <memory>

#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/BlockKindValues.h"

template <class Kind, int KindId>
class BlockKind : public AbsBlockMeta {
 public:
  std::unique_ptr<AbsBlockMeta> NewOfSameKind() const override { return std::make_unique<Kind>(); }

 protected:
  BlockKind() : AbsBlockMeta(BlockKindValuesOf(KindId)) {}
};

class SandBlockMeta final : public BlockKind<SandBlockMeta, AbsBlockMeta::ID_SAND> {};
class WoodBlockMeta final : public BlockKind<WoodBlockMeta, AbsBlockMeta::ID_WOOD> {};
class BrickBlockMeta final : public BlockKind<BrickBlockMeta, AbsBlockMeta::ID_BRICK> {};
class CopperBlockMeta final : public BlockKind<CopperBlockMeta, AbsBlockMeta::ID_COPPER> {};
class RockBlockMeta final : public BlockKind<RockBlockMeta, AbsBlockMeta::ID_ROCK> {};
class IronBlockMeta final : public BlockKind<IronBlockMeta, AbsBlockMeta::ID_IRON> {};
class SapphireBlockMeta final : public BlockKind<SapphireBlockMeta, AbsBlockMeta::ID_SAPPHIRE> {};
class DiamondBlockMeta final : public BlockKind<DiamondBlockMeta, AbsBlockMeta::ID_DIAMOND> {};
// Built with 0 hit points and a damage rate of 0: both come from the level sheet alone.
class GelBlockMeta final : public BlockKind<GelBlockMeta, AbsBlockMeta::ID_GEL> {};
