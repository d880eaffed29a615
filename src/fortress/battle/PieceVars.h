// The stored IVars of fortress pieces and crystals: nothing here changes after set-up but the
// centre offset.
#pragma once

#include "battle/StoredVars.h"

class PieceVars : public StoredVars {
 public:
  using StoredVars::StoredVars;
};
