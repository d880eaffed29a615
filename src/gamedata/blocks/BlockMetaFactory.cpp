/*
 * Creates block metas from an id known only at run time. One table pairs each id with a function
 * that builds the matching class; CreateBlockMeta searches it and calls that function. The id list
 * is derived from the same table at compile time, so the two cannot drift apart.
 */
#include "gamedata/blocks/BlockMetaFactory.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "gamedata/blocks/OrdinaryBlockMetas.h"
#include "gamedata/blocks/WeaponBlockMetas.h"

namespace {

using Create = std::unique_ptr<AbsBlockMeta> (*)();

struct BlockKindEntry {
  int id;
  Create create;
};

// Gives each class a plain function with one shared signature, so that its address fits the Create
// pointer of a table row.
template <class Kind>
std::unique_ptr<AbsBlockMeta> Make() {
  return std::make_unique<Kind>();
}

using M = AbsBlockMeta;

// Ascending by id.
constexpr std::array<BlockKindEntry, 17> kKinds = {{
    {M::ID_SAND, &Make<SandBlockMeta>},
    {M::ID_WOOD, &Make<WoodBlockMeta>},
    {M::ID_BRICK, &Make<BrickBlockMeta>},
    {M::ID_COPPER, &Make<CopperBlockMeta>},
    {M::ID_ROCK, &Make<RockBlockMeta>},
    {M::ID_IRON, &Make<IronBlockMeta>},
    {M::ID_SAPPHIRE, &Make<SapphireBlockMeta>},
    {M::ID_DIAMOND, &Make<DiamondBlockMeta>},
    {M::ID_GEL, &Make<GelBlockMeta>},
    {M::ID_CANNON, &Make<CannonBlockMeta>},
    {M::ID_BOWGUN, &Make<BowgunBlockMeta>},
    {M::ID_HEDGEHOG, &Make<HedgehogBlockMeta>},
    {M::ID_IRON_TRAP, &Make<IronTrapBlockMeta>},
    {M::ID_ROCKET_LAUNCHER, &Make<RocketLauncherBlockMeta>},
    {M::ID_MUD_LAUNCHER, &Make<MudBlockMeta>},
    {M::ID_POISON, &Make<PoisonBlockMeta>},
    {M::ID_MAGNET, &Make<MagnetBlockMeta>},
}};
// A row out of order stops the build, which keeps the ascending order promised for BlockMetaIds.
// Two equal ids side by side would still pass.
static_assert(std::ranges::is_sorted(kKinds, {}, &BlockKindEntry::id));

constexpr std::array<int, kKinds.size()> IdsOf(const std::array<BlockKindEntry, 17>& kinds) {
  std::array<int, kKinds.size()> ids{};
  std::ranges::transform(kinds, ids.begin(), &BlockKindEntry::id);
  return ids;
}
constexpr std::array<int, kKinds.size()> kIds = IdsOf(kKinds);

}  // namespace

// The span views a static array, so callers may keep it.
std::span<const int> BlockMetaIds() {
  return kIds;
}

// Each call builds a separate object that the caller owns: 3 gives a new SandBlockMeta, 12 throws.
std::unique_ptr<AbsBlockMeta> CreateBlockMeta(int id) {
  const auto* kind = std::ranges::find(kKinds, id, &BlockKindEntry::id);
  if (kind == kKinds.end())
    throw std::invalid_argument(fmt::format("CreateBlockMeta: unknown block id {}", id));
  return kind->create();
}
