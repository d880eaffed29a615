// The construction values of every block kind.
#include <algorithm>
#include <array>
#include <stdexcept>

#include <fmt/format.h>

#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/BlockKindValues.h"

namespace {

using M = AbsBlockMeta;

// Fields a row leaves out take the defaults of BlockKindValues: the common block prefab, 15 damage
// to a carrier, a damage rate of 1 and no sound. Sand thus sets only its texts and 10 hit points,
// while the hedgehog raises the damage to 777. The designated initialisers must keep the order in
// which the struct declares its fields, or the table does not compile. The size is written out: an
// eighteenth row needs a larger number here, and a removed row needs a smaller one, or a default
// row with id 0 would remain at the end.
constexpr std::array<BlockKindValues, 17> kBlockKinds = {{
    {.id = M::ID_SAND, .hp = 10, .name = "name_sand", .desc = "desc_sand", .fileName = "sand"},
    {.id = M::ID_WOOD, .hp = 36, .name = "name_wood", .desc = "desc_wood", .fileName = "wood"},
    {.id = M::ID_BRICK, .hp = 70, .name = "name_brick", .desc = "desc_brick", .fileName = "brick"},
    {.id = M::ID_COPPER,
     .hp = 119,
     .name = "name_copper",
     .desc = "desc_copper",
     .fileName = "copper"},
    {.id = M::ID_ROCK, .hp = 180, .name = "name_rock", .desc = "desc_rock", .fileName = "rock"},
    {.id = M::ID_IRON, .hp = 253, .name = "name_iron", .desc = "desc_iron", .fileName = "iron"},
    {.id = M::ID_SAPPHIRE,
     .hp = 351,
     .name = "name_sapphire",
     .desc = "desc_sapphire",
     .fileName = "sapphire"},
    {.id = M::ID_DIAMOND,
     .hp = 465,
     .name = "name_diamond",
     .desc = "desc_diamond",
     .fileName = "diamond"},
    {.id = M::ID_GEL,
     .hp = 0,
     .name = "name_gel",
     .desc = "desc_gel",
     .fileName = "gel",
     .damageRate = 0.0f,
     .bulletHitSoundName = "hitGel"},
    {.id = M::ID_CANNON,
     .hp = 200,
     .name = "name_cannon_weapon",
     .desc = "desc_cannon_weapon",
     .fileName = "weapons/cannon_base",
     .fileNameForCraft = "weapons/cannon_for_craft",
     .prefabPath = PathConst::BLOCK_CANNON_PREFAB},
    {.id = M::ID_BOWGUN,
     .hp = 180,
     .name = "name_bowgun",
     .desc = "desc_bowgun",
     .fileName = "weapons/bowgun_base",
     .fileNameForCraft = "weapons/bowgun_for_craft",
     .prefabPath = PathConst::BLOCK_BOWGUN_PREFAB},
    {.id = M::ID_HEDGEHOG,
     .hp = 40,
     .name = "name_hedgehog",
     .desc = "desc_hedgehog",
     .fileName = "weapons/hedgehog",
     .prefabPath = PathConst::BLOCK_HEDGEHOG_PREFAB,
     .attackPowerAgainstBullet = 777},
    {.id = M::ID_IRON_TRAP,
     .hp = 60,
     .name = "name_iron_trap",
     .desc = "desc_iron_trap",
     .fileName = "weapons/iron_trap",
     .prefabPath = PathConst::BLOCK_IRON_TRAP_PREFAB},
    {.id = M::ID_ROCKET_LAUNCHER,
     .hp = 130,
     .name = "name_rocket_launcher",
     .desc = "desc_rocket_launcher",
     .fileName = "weapons/rocket_launcher_base",
     .fileNameForCraft = "weapons/rocket_launcher_for_craft",
     .prefabPath = PathConst::BLOCK_ROCKET_LAUNCHER_PREFAB},
    {.id = M::ID_MUD_LAUNCHER,
     .hp = 60,
     .name = "name_mud",
     .desc = "desc_mud",
     .fileName = "weapons/mud_for_craft",
     .prefabPath = PathConst::BLOCK_MUD_PREFAB},
    {.id = M::ID_POISON,
     .hp = 60,
     .name = "name_poison",
     .desc = "desc_poison",
     .fileName = "weapons/poison",
     .prefabPath = PathConst::BLOCK_POISON_PREFAB},
    {.id = M::ID_MAGNET,
     .hp = 50,
     .name = "name_magnet",
     .desc = "desc_magnet",
     .fileName = "weapons/magnet",
     .prefabPath = PathConst::BLOCK_MAGNET_PREFAB},
}};

}  // namespace

// The reference points into the static table, so it stays valid for the whole run. AbsBlockMeta
// still copies the texts into strings of its own.
const BlockKindValues& BlockKindValuesOf(int id) {
  // Compares the id field of each row in turn, so the rows need no particular order; if an id
  // occurred twice, the first row would win.
  const auto* kind = std::ranges::find(kBlockKinds, id, &BlockKindValues::id);
  // Ids 0 and 12, for example, are in no row. The block kinds call this while constructing their
  // base, so the throw stops the meta from being built at all.
  if (kind == kBlockKinds.end())
    throw std::invalid_argument(fmt::format("unknown block id {}", id));
  return *kind;
}
