// What a unit tells weapons and other units about itself.
#pragma once

#include "battle/IVars.h"
#include "platform/core/Component.h"

class AbsUnitMeta;

class UnitVars : public engine::Component, public IVars {
 public:
  // Takes the meta, the object's UnitStatus, and a centre half the body box's height up.
  void Setup(const AbsUnitMeta& meta);

  engine::Vector3 CenterPos() const override;
  engine::Vector3 CenterOffset() const override { return centerOffset_; }
  void SetCenterOffset(engine::Vector3 offset) override { centerOffset_ = offset; }
  ::UnitStatus* UnitStatus() const override { return unitStatus_; }
  void SetUnitStatus(::UnitStatus* status) override { unitStatus_ = status; }
  ::ObjType ObjType() const override { return objType_; }
  void SetObjType(::ObjType type) override { objType_ = type; }
  ::ObjState ObjState() const override { return objState_; }
  void SetObjState(::ObjState state) override { objState_ = state; }
  const AbsUnitMeta* UnitMeta() const { return unitMeta_; }

 private:
  engine::Vector3 centerOffset_{};
  ::UnitStatus* unitStatus_ = nullptr;
  ::ObjType objType_ = ::ObjType::Unit;
  ::ObjState objState_ = ::ObjState::Default;
  const AbsUnitMeta* unitMeta_ = nullptr;
};
