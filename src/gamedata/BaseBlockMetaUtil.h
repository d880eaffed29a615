// The block kinds of one side, ascending by ID.
#pragma once

#include "gamedata/BaseMetaUtil.h"
#include "gamedata/blocks/AbsBlockMeta.h"

class BaseBlockMetaUtil : public BaseMetaUtil<AbsBlockMeta> {
 public:
  BaseBlockMetaUtil();
};
