/*
 * Supplies a catapult's construction values by unit ID. The kinds share hit points and throwing
 * force and differ only in launch interval and type.
 */
#include "gamedata/catapults/CatapultMetas.h"

#include <map>
#include <stdexcept>
#include <string>

namespace {

constexpr int HP = 500;
constexpr int POWER = 1000;

// Unit 10 passes 4 and Goblin: 500 hit points, force 1000, a launch every 4 seconds. The other
// rows leave the type at Default.
AbsCatapultMeta::Values Every(float interval,
                              AbsCatapultMeta::Type type = AbsCatapultMeta::Type::Default) {
  return {.hp = HP, .power = POWER, .interval = interval, .type = type};
}

const std::map<int, AbsCatapultMeta::Values>& Table() {
  static const std::map<int, AbsCatapultMeta::Values> table{
      {1, Every(2)},  {2, Every(3)},
      {3, Every(4)},  {4, Every(3)},
      {5, Every(3)},  {6, Every(3)},
      {7, Every(3)},  {8, Every(2)},
      {9, Every(3)},  {10, Every(4, AbsCatapultMeta::Type::Goblin)},
      {11, Every(2)},
  };
  return table;
}

}  // namespace

// The reference stays valid because the table is static and const; ID 12 throws.
const AbsCatapultMeta::Values& CatapultValuesOf(int unitId) {
  auto found = Table().find(unitId);
  if (found == Table().end())
    throw std::out_of_range("no catapult for unit ID " + std::to_string(unitId));
  return found->second;
}
