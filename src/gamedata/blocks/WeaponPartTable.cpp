// The construction values of every weapon part, by the id of its block kind.
#include <array>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/WeaponPartValues.h"

namespace {

using M = AbsBlockMeta;
using Shape = WeaponRangeShape;

// Rows name only what differs from zero, a circle and a displayed radius. The iron trap therefore
// shows a range of 0, and the mud launcher has attack power 0. A box reaches half its size to each
// side of its offset: the poison covers y from 0.07 to 2.19, the magnet x from 0.32 to 2.92.
constexpr std::array<std::pair<int, WeaponPartValues>, 8> kWeaponParts = {{
    {M::ID_CANNON, {.attackPower = 20, .radius = 3.0f}},
    {M::ID_BOWGUN, {.attackPower = 10, .radius = 4.5f}},
    {M::ID_HEDGEHOG, {.attackPower = 5, .radius = 0.47f}},
    {M::ID_IRON_TRAP, {.attackPower = 50}},
    {M::ID_ROCKET_LAUNCHER, {.attackPower = 20, .radius = 5.5f}},
    {M::ID_MUD_LAUNCHER, {.radius = 2.5f}},
    {M::ID_POISON,
     {.shape = Shape::Box,
      .offset = {0.0f, 1.13f},
      .size = {1.0f, 2.12f},
      .displayedRange = DisplayedRange::SizeY}},
    {M::ID_MAGNET,
     {.shape = Shape::Box,
      .offset = {1.62f, 0.0f},
      .size = {2.6f, 0.64f},
      .displayedRange = DisplayedRange::SizeX}},
}};

}  // namespace

const WeaponPartValues& WeaponPartValuesOf(int blockId) {
  for (const auto& [id, values] : kWeaponParts) {
    if (id == blockId)
      return values;
  }
  // Ids of ordinary blocks, such as 3 for sand, end here too.
  throw std::invalid_argument(fmt::format("no weapon part for block id {}", blockId));
}
