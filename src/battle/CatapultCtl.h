// A self-firing catapult, a development aid: it launches one kind at its catapult's interval.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class AbsUnitMeta;
class CtpShootCtl;

class CatapultCtl : public engine::Component {
 public:
  // Not the unit meta IDs (those start at 1).
  enum class UnitType : std::int32_t {
    Barbarian = 0,
    Cannon = 1,
    Giant = 2,
    Healer = 3,
    Blocker = 4,
    Knight = 5,
    Yeti = 6,
    Heracles = 7,
    Ninja = 8,
    Goblin = 9,
  };

  // A fresh meta of the kind; throws std::out_of_range for a value outside the enumeration.
  static std::unique_ptr<AbsUnitMeta> NewUnitMeta(UnitType type);

  // Launches ground units along `direction` through `shooter`.
  CatapultCtl(UnitType type, CtpShootCtl& shooter, engine::Vector2 direction);
  ~CatapultCtl() override;

  void Awake() override;
  void Update() override;

  int HP() const { return hp_; }
  const std::shared_ptr<AbsUnitMeta>& UnitMeta() const { return unitMeta_; }

 private:
  UnitType unitType_;
  CtpShootCtl* shooter_;
  engine::Vector2 direction_;
  std::shared_ptr<AbsUnitMeta> unitMeta_;
  int hp_ = 0;
  float sinceLastShot_ = 0.0f;
};
