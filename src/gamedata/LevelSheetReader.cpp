/*
 * Converts the sheet's JSON sections into lookup tables of metas, all during construction of
 * LevelSheetMetas. ReadKinds handles sections keyed by kind and level, ReadLevels those keyed by
 * level alone; both pass each row to a row reader that sets the members found through ReadMember.
 * Type errors collect their path on the way out: ReadMember adds member names and ReadAt adds the
 * section and keys. The row getters then only search the finished tables and return pointers into
 * them, valid while the LevelSheetMetas lives.
 */
#include "gamedata/LevelSheetReader.h"

#include <initializer_list>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "gamedata/MetaDto.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "gamedata/blocks/IWeaponBlockMeta.h"
#include "storage/entity/LevelSheetEntity.h"

namespace {

// Calls `set` with the member `name` of `row` read as T, when the row names it.
template <class T, class Set>
void ReadMember(const JsonValue& row, const char* name, Set&& set) {
  // An absent member is no error: the setter is not called and the meta keeps the value it was
  // constructed with.
  const JsonValue* value = row.Find(name);
  if (value == nullptr)
    return;
  // The setter runs inside the try as well, so an error from ShapeOf or from a nested part also
  // gains this member's name.
  try {
    set(FromJsonValue<T>(*value));
  } catch (const JsonTypeError& error) {
    throw error.Within(name);
  }
}

void RequireObject(const JsonValue& row) {
  if (row.As<JsonObject>() == nullptr)
    ThrowJsonTypeError("an object", row);
}

// Runs `read`, reporting a type error under `path`.
template <class Read>
void ReadAt(std::initializer_list<std::string> path, Read&& read) {
  try {
    read();
  } catch (const JsonTypeError& error) {
    JsonTypeError at = error;
    // Steps are added innermost first, because each call to Within puts its name outside the path
    // so far. For Unit, 3, 2 the order is 2, then 3, then Unit, around a member name such as HP
    // that ReadMember has already added.
    for (auto step = std::rbegin(path); step != std::rend(path); ++step)
      at = at.Within(*step);
    throw at;
  }
}

// A row's carrier is a plain carrier with the row's values.
std::unique_ptr<BaseBulletMeta> ReadBulletPart(const JsonValue& part) {
  // A part that is not an object is rejected here, before its members are looked up.
  RequireObject(part);
  auto bullet = std::make_unique<BaseBulletMeta>();
  ReadMember<int>(part, "Power", [&](int v) { bullet->SetPower(v); });
  return bullet;
}

void ReadUnitRow(const JsonValue& row, AbsUnitMeta& meta) {
  RequireObject(row);
  ReadMember<int>(row, "Level", [&](int v) { meta.SetLevel(v); });
  ReadMember<int>(row, "Cost", [&](int v) { meta.SetCost(v); });
  ReadMember<int>(row, "UpgradeCost", [&](int v) { meta.SetUpgradeCost(v); });
  ReadMember<int>(row, "HP", [&](int v) { meta.SetHP(v); });
  ReadMember<int>(row, "AttackPower", [&](int v) { meta.SetAttackPower(v); });
  // The part replaces the carrier as a whole, so a part without Power yields the plain carrier's
  // power, not the one the unit kind started with. A row without BulletMeta leaves the kind's
  // carrier in place.
  ReadMember<JsonValue>(row, "BulletMeta",
                        [&](const JsonValue& part) { meta.SetBulletMeta(ReadBulletPart(part)); });
}

WeaponRangeShape ShapeOf(int number) {
  // The number is checked before the cast, since casting an arbitrary int would produce a shape
  // that is neither Circle nor Box.
  if (number != static_cast<int>(WeaponRangeShape::Circle) &&
      number != static_cast<int>(WeaponRangeShape::Box))
    throw JsonTypeError("no weapon range shape " + std::to_string(number));
  return static_cast<WeaponRangeShape>(number);
}

// A row's weapon part is a plain part (circle, zero power) with the row's values.
std::unique_ptr<BaseWeaponBlockMeta> ReadWeaponPart(const JsonValue& part) {
  RequireObject(part);
  auto weapon = std::make_unique<BaseWeaponBlockMeta>();
  ReadMember<int>(part, "AttackPower", [&](int v) { weapon->SetAttackPower(v); });
  ReadMember<int>(part, "WeaponRangeShape",
                  [&](int v) { weapon->SetWeaponRangeShape(ShapeOf(v)); });
  return weapon;
}

void ReadBlockRow(const JsonValue& row, AbsBlockMeta& meta) {
  RequireObject(row);
  ReadMember<int>(row, "Level", [&](int v) { meta.SetLevel(v); });
  ReadMember<int>(row, "HP", [&](int v) { meta.SetHP(v); });
  ReadMember<int>(row, "Cost", [&](int v) { meta.SetCost(v); });
  ReadMember<int>(row, "UpgradeCost", [&](int v) { meta.SetUpgradeCost(v); });
  ReadMember<float>(row, "DamageRate", [&](float v) { meta.SetDamageRate(v); });
  // Only weapon kinds have a weapon part.
  if (auto* weaponKind = dynamic_cast<IWeaponBlockMeta*>(&meta)) {
    // As with a unit's carrier, the new part replaces the old one entirely; members it leaves out
    // fall back to the plain part, not to the kind's own.
    ReadMember<JsonValue>(row, "WeaponBlockMeta", [&](const JsonValue& part) {
      weaponKind->SetWeaponBlockMeta(ReadWeaponPart(part));
    });
  }
}

void ReadCrystalRow(const JsonValue& json, ::CrystalMeta& row) {
  ReadMember<int>(json, "Level", [&](int v) { row.Level = v; });
  ReadMember<int>(json, "HP", [&](int v) { row.HP = v; });
  ReadMember<int>(json, "HPForMiniCrystal", [&](int v) { row.HPForMiniCrystal = v; });
  ReadMember<int>(json, "UpgradeCost", [&](int v) { row.UpgradeCost = v; });
}

// Building materials and unit production share their level values.
template <class Meta>
void ReadQuantityRow(const JsonValue& json, Meta& row) {
  ReadMember<int>(json, "Level", [&](int v) { row.Level = v; });
  ReadMember<int>(json, "Quantity", [&](int v) { row.Quantity = v; });
  ReadMember<int>(json, "UpgradeCost", [&](int v) { row.UpgradeCost = v; });
}

template <class Meta, class Dict, class ReadRow, class Unknown>
KindLevelRows<Meta> ReadKinds(const std::map<int, LevelSheetEntity::LevelTable>& section,
                              const char* sectionName, const Dict& kinds, ReadRow readRow,
                              Unknown unknown) {
  KindLevelRows<Meta> table;
  for (const auto& [id, levels] : section) {
    // The entry is created before the kind is looked up, which is what gives an unknown ID its
    // empty level table when the handler returns.
    auto& rows = table[id];
    auto kind = kinds.find(id);
    if (kind == kinds.end()) {
      // The handler decides whether an unknown ID is tolerated: the one for units returns and the
      // rows are skipped unread, the one for blocks throws.
      unknown(id);
      continue;
    }
    for (const auto& [level, json] : levels) {
      // Values go into a new meta of the same kind, so reading leaves the registry's own instance
      // untouched.
      auto row = kind->second->NewOfSameKind();
      ReadAt({sectionName, std::to_string(id), std::to_string(level)},
             [&] { readRow(json, *row); });
      // Rows are filed under the sheet's level key; the row's own Level member plays no part in
      // lookups.
      rows.emplace(level, std::move(row));
    }
  }
  return table;
}

template <class Meta, class ReadRow>
LevelRows<Meta> ReadLevels(const std::optional<LevelSheetEntity::LevelTable>& section,
                           const char* sectionName, ReadRow readRow) {
  LevelRows<Meta> rows;
  // A missing section counts as an empty one, so its lookups give nullptr.
  if (!section)
    return rows;
  for (const auto& [level, json] : *section) {
    // Each row starts from the defaults: a crystal row naming only Level keeps HP at 800.
    Meta row;
    ReadAt({sectionName, std::to_string(level)}, [&] {
      // The check sits inside ReadAt so that a row of the wrong type is reported with its section
      // and level.
      RequireObject(json);
      readRow(json, row);
    });
    rows.emplace(level, std::move(row));
  }
  return rows;
}

template <class Rows>
auto RowOf(const Rows& rows, int level) -> decltype(&rows.begin()->second) {
  auto found = rows.find(level);
  return found == rows.end() ? nullptr : &found->second;
}

template <class Meta>
const Meta* RowOf(const KindLevelRows<Meta>& table, int id, int level) {
  // Uses find at both steps, so an unknown kind, a kind with an empty table and a missing level
  // all end in nullptr.
  auto kind = table.find(id);
  if (kind == table.end())
    return nullptr;
  auto row = kind->second.find(level);
  return row == kind->second.end() ? nullptr : row->second.get();
}

}  // namespace

KindLevelRows<AbsUnitMeta> UnitMetaConverter::Read(const LevelSheetEntity& sheet) {
  // The ally registry serves as the list of known kinds whichever side the rows are later applied
  // to; AllDict builds it if it is still empty.
  return ReadKinds<AbsUnitMeta>(sheet.Unit, "Unit",
                                AllyMeta::Instance().MetaDto()->UnitMetaUtil.AllDict(), ReadUnitRow,
                                [](int) {});
}

KindLevelRows<AbsBlockMeta> BlockMetaConverter::Read(const LevelSheetEntity& sheet) {
  return ReadKinds<AbsBlockMeta>(
      sheet.Block, "Block", AllyMeta::Instance().MetaDto()->BlockMetaUtil.AllDict(), ReadBlockRow,
      [](int id) {
        throw std::invalid_argument("level sheet has rows for unknown block ID " +
                                    std::to_string(id));
      });
}

// Sections are read in member order, so with several bad values the crystal's error surfaces
// before a block's. The first error stops construction.
LevelSheetMetas::LevelSheetMetas(const LevelSheetEntity& sheet)
    : crystal_(ReadLevels<::CrystalMeta>(sheet.Crystal, "Crystal", ReadCrystalRow)),
      buildingMaterials_(ReadLevels<::BuildingMaterialsMeta>(
          sheet.BuildingMaterials, "BuildingMaterials", ReadQuantityRow<::BuildingMaterialsMeta>)),
      unitProduction_(ReadLevels<::UnitProductionMeta>(sheet.UnitProduction, "UnitProduction",
                                                       ReadQuantityRow<::UnitProductionMeta>)),
      unit_(UnitMetaConverter::Read(sheet)),
      block_(BlockMetaConverter::Read(sheet)) {}

const ::CrystalMeta* LevelSheetMetas::CrystalRow(int level) const {
  return RowOf(crystal_, level);
}

const ::BuildingMaterialsMeta* LevelSheetMetas::BuildingMaterialsRow(int level) const {
  return RowOf(buildingMaterials_, level);
}

const ::UnitProductionMeta* LevelSheetMetas::UnitProductionRow(int level) const {
  return RowOf(unitProduction_, level);
}

const AbsUnitMeta* LevelSheetMetas::UnitRow(int unitId, int level) const {
  return RowOf(unit_, unitId, level);
}

const AbsBlockMeta* LevelSheetMetas::BlockRow(int blockId, int level) const {
  return RowOf(block_, blockId, level);
}
