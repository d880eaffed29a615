// What a unit tells weapons and other units about itself.
#pragma once

#include "battle/StoredVars.h"

class AbsUnitMeta;

class UnitVars : public StoredVars {
 public:
  UnitVars() : StoredVars(::ObjType::Unit) {}

  // Takes the meta, the object's UnitStatus, and a centre half the body box's height up.
  void Setup(const AbsUnitMeta& meta);

  const AbsUnitMeta* UnitMeta() const { return unitMeta_; }

 private:
  const AbsUnitMeta* unitMeta_ = nullptr;
};
