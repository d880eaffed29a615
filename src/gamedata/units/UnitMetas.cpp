/*
 * Supplies the values each unit kind is constructed from. UnitMetaOf passes its compile-time ID to
 * UnitValuesOf, which looks it up in one constant map. The base class takes its own copy, so later
 * level changes never reach the table.
 */
#include "gamedata/units/UnitMetas.h"

#include <map>
#include <stdexcept>
#include <string>

namespace {

using M = AbsUnitMeta;

// Rows are filled by position in the field order of UnitValues, and fields left off the end keep
// that struct's defaults: the giant's row stops at speed 0.28, so its range is 0.1 and its scale
// 1.0. The ID inside a row must repeat its key.
const std::map<int, UnitValues>& Table() {
  // id, sort id, name, desc, prefab name, HP, attack power, speed, attack range, catapult scale
  static const std::map<int, UnitValues> table{
      {M::ID_BARBARIAN,
       {M::ID_BARBARIAN, M::SORT_ID_BARBARIAN, "name_barbarian", "desc_barbarian", "Barb", 30, 15,
        0.4f}},
      {M::ID_CANNON,
       {M::ID_CANNON, M::SORT_ID_CANNON, "name_cannon", "desc_cannon", "Cannon", 20, 8, 0.35f,
        4.0f}},
      {M::ID_GIANT,
       {M::ID_GIANT, M::SORT_ID_GIANT, "name_giant", "desc_giant", "Giant", 210, 12, 0.28f}},
      {M::ID_HEALER,
       {M::ID_HEALER, M::SORT_ID_HEALER, "name_healer", "desc_healer", "Healer", 50, 50, 0.38f,
        2.5f}},
      {M::ID_BLOCKER,
       {M::ID_BLOCKER, M::SORT_ID_BLOCKER, "name_blocker", "desc_blocker", "Blocker", 130, 5,
        0.34f}},
      {M::ID_KNIGHT,
       {M::ID_KNIGHT, M::SORT_ID_KNIGHT, "name_knight", "desc_knight", "Knight", 430, 5, 3.0f, 1.1f,
        0.65f}},
      {M::ID_YETI,
       {M::ID_YETI, M::SORT_ID_YETI, "イエティ", "敵を吹っ飛ばす。", "Yeti", 320, 10, 0.25f}},
      {M::ID_HERACLES,
       {M::ID_HERACLES, M::SORT_ID_HERACLES, "ヘラクレス", "強靭な肉体。", "Heracles", 430, 20,
        1.1f}},
      {M::ID_NINJA,
       {M::ID_NINJA, M::SORT_ID_NINJA, "name_ninja", "desc_ninja", "Ninja", 70, 20, 0.45f, 1.0f}},
      {M::ID_GOBLIN,
       {M::ID_GOBLIN, M::SORT_ID_GOBLIN, "ゴブリン", "金目のものを盗む。", "Goblin", 20, 25, 2.4f}},
      {M::ID_BOMBER,
       {M::ID_BOMBER, M::SORT_ID_BOMBER, "name_bomber", "desc_bomber", "Bomber", 25, 180, 1.2f}},
  };
  return table;
}

}  // namespace

const UnitValues& UnitValuesOf(int id) {
  auto found = Table().find(id);
  if (found == Table().end())
    throw std::out_of_range("unknown unit ID " + std::to_string(id));
  // The map is static, so the reference outlives this call.
  return found->second;
}
