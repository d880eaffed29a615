// The unit kinds of one side, ascending by SortID. Kinds marked UnimplementedAttribute are left
// out.
#pragma once

#include "gamedata/BaseMetaUtil.h"
#include "gamedata/units/AbsUnitMeta.h"

class BaseUnitMetaUtil : public BaseMetaUtil<AbsUnitMeta> {
 public:
  BaseUnitMetaUtil();
};
