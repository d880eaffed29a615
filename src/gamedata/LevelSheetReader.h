// Reading the level sheet's rows into metas. Each row becomes a meta of its kind's class, starting
// from the kind's construction values, with the publicly writable values the row names.
#pragma once

#include <map>
#include <memory>

#include "gamedata/BuildingMaterialsMeta.h"
#include "gamedata/CrystalMeta.h"
#include "gamedata/UnitProductionMeta.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/units/AbsUnitMeta.h"

struct LevelSheetEntity;

template <class Meta>
using LevelRows = std::map<int, Meta>;
template <class Meta>
using KindLevelRows = std::map<int, std::map<int, std::unique_ptr<Meta>>>;

// The Unit section. An ID the ally registry does not hold gets an empty level table.
struct UnitMetaConverter {
  static KindLevelRows<AbsUnitMeta> Read(const LevelSheetEntity& sheet);
};

// The Block section. An ID the ally registry does not hold fails the whole reading.
struct BlockMetaConverter {
  static KindLevelRows<AbsBlockMeta> Read(const LevelSheetEntity& sheet);
};

// The whole sheet, read. Throws JsonTypeError naming the path of a value of the wrong type.
class LevelSheetMetas {
 public:
  explicit LevelSheetMetas(const LevelSheetEntity& sheet);

  // Rows of a level, or nullptr when there is none.
  const ::CrystalMeta* CrystalRow(int level) const;
  const ::BuildingMaterialsMeta* BuildingMaterialsRow(int level) const;
  const ::UnitProductionMeta* UnitProductionRow(int level) const;
  const AbsUnitMeta* UnitRow(int unitId, int level) const;
  const AbsBlockMeta* BlockRow(int blockId, int level) const;

  const KindLevelRows<AbsUnitMeta>& Unit() const { return unit_; }
  const KindLevelRows<AbsBlockMeta>& Block() const { return block_; }

 private:
  LevelRows<::CrystalMeta> crystal_;
  LevelRows<::BuildingMaterialsMeta> buildingMaterials_;
  LevelRows<::UnitProductionMeta> unitProduction_;
  KindLevelRows<AbsUnitMeta> unit_;
  KindLevelRows<AbsBlockMeta> block_;
};
