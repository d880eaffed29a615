/*
 * Supplies the construction values of a unit kind's carrier by unit ID. Each KindBulletMeta takes
 * its own copy of the row, so SetPower does not alter the table.
 */
#include "gamedata/bullets/BulletMetas.h"

#include <map>
#include <stdexcept>
#include <string>

namespace {

// For kinds that keep the default look, no piercing and the 0.8 scale; units 3 and 6 differ and
// spell out their rows.
BulletValues Plain(int hp, int power, const char* fileName) {
  return {.hp = hp, .power = power, .fileName = fileName};
}

// Built on the first call, so it is ready even for a carrier constructed during static
// initialisation.
const std::map<int, BulletValues>& Table() {
  static const std::map<int, BulletValues> table{
      {1, Plain(50, 25, "barb")},
      {2, Plain(50, 15, "cannon")},
      {3,
       {.hp = 50,
        .power = 50,
        .fileName = "giant",
        .bulletType = BulletType::Thorn,
        .isPiercing = true}},
      {4, Plain(50, 1, "healer")},
      {5, Plain(50, 1, "blocker")},
      {6, {.hp = 50, .power = 1, .fileName = "knight", .unitBulletInScaleCOEF = 0.5f}},
      {7, Plain(50, 1, "yeti")},
      {8, Plain(50, 1, "heracles")},
      {9, Plain(50, 20, "ninja")},
      {10, Plain(50, 1, "goblin")},
      {11, Plain(1, 0, "bomber")},
  };
  return table;
}

}  // namespace

const BulletValues& BulletValuesOf(int unitId) {
  auto found = Table().find(unitId);
  if (found == Table().end())
    throw std::out_of_range("no carrier for unit ID " + std::to_string(unitId));
  return found->second;
}
