// One side's metas, and the two process-wide sides that hold them.
#pragma once

#include <memory>
#include <utility>

#include "gamedata/BaseBlockMetaUtil.h"
#include "gamedata/BaseUnitMetaUtil.h"
#include "gamedata/BuildingMaterialsMeta.h"
#include "gamedata/CrystalMeta.h"
#include "gamedata/UnitProductionMeta.h"

// The stats of every kind for one side. Battle objects and screens hold references into it.
class MetaDto {
 public:
  ::CrystalMeta CrystalMeta;
  ::BuildingMaterialsMeta BuildingMaterialsMeta;
  ::UnitProductionMeta UnitProductionMeta;
  BaseUnitMetaUtil UnitMetaUtil;
  BaseBlockMetaUtil BlockMetaUtil;
};

// A process-wide side: created at first use with a fresh MetaDto; Reset() replaces it with a new
// one. Holders of the old MetaDto keep it.
template <class Side>
class SideMeta {
 public:
  static Side& Instance() {
    if (!Slot())
      Slot() = std::make_shared<Side>();
    return *Slot();
  }
  static void SetInstance(std::shared_ptr<Side> side) { Slot() = std::move(side); }
  static void Reset() { Slot() = std::make_shared<Side>(); }

  const std::shared_ptr<::MetaDto>& MetaDto() const { return metaDto_; }
  void SetMetaDto(std::shared_ptr<::MetaDto> metaDto) { metaDto_ = std::move(metaDto); }

 private:
  static std::shared_ptr<Side>& Slot() {
    static std::shared_ptr<Side> instance;
    return instance;
  }

  std::shared_ptr<::MetaDto> metaDto_ = std::make_shared<::MetaDto>();
};

// The player's side, raised to the player's levels.
class AllyMeta : public SideMeta<AllyMeta> {};
// The opponent's side, raised to the opponent's levels.
class EnemyMeta : public SideMeta<EnemyMeta> {};
