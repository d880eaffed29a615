// The IVars of a battle object that keeps its values in plain fields: units, pieces, crystals.
#pragma once

#include "battle/IVars.h"
#include "platform/core/Component.h"

class StoredVars : public engine::Component, public IVars {
 public:
  explicit StoredVars(::ObjType type) : objType_(type) {}

  // The position raised by CenterOffset, z taken from the offset.
  engine::Vector3 CenterPos() const override;
  engine::Vector3 CenterOffset() const override { return centerOffset_; }
  void SetCenterOffset(engine::Vector3 offset) override { centerOffset_ = offset; }
  ::UnitStatus* UnitStatus() const override { return unitStatus_; }
  void SetUnitStatus(::UnitStatus* status) override { unitStatus_ = status; }
  ::ObjType ObjType() const override { return objType_; }
  void SetObjType(::ObjType type) override { objType_ = type; }
  ::ObjState ObjState() const override { return objState_; }
  void SetObjState(::ObjState state) override { objState_ = state; }

 protected:
  // Points UnitStatus at the holder on this object.
  void TakeOwnUnitStatus();

 private:
  engine::Vector3 centerOffset_{};
  ::UnitStatus* unitStatus_ = nullptr;
  ::ObjType objType_;
  ::ObjState objState_ = ::ObjState::Default;
};
