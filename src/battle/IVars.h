// What any targetable battle object (unit, block, crystal) tells about itself.
#pragma once

#include "battle/BattleEnums.h"
#include "platform/core/Math.h"

class UnitStatus;

class IVars {
 public:
  virtual ~IVars() = default;

  // The world point weapons aim at: the object's position plus CenterOffset.
  virtual engine::Vector3 CenterPos() const = 0;
  virtual engine::Vector3 CenterOffset() const = 0;
  virtual void SetCenterOffset(engine::Vector3 offset) = 0;
  // The hit-point holder; every damage or heal goes through it. Not owned.
  virtual ::UnitStatus* UnitStatus() const = 0;
  virtual void SetUnitStatus(::UnitStatus* status) = 0;
  virtual ::ObjType ObjType() const = 0;
  virtual void SetObjType(::ObjType type) = 0;
  virtual ::ObjState ObjState() const = 0;
  virtual void SetObjState(::ObjState state) = 0;
};
