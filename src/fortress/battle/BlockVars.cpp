/*
 * Keeps the piece's meta and status and reports its own position as its centre.
 */
#include "fortress/battle/BlockVars.h"

#include "platform/core/GameObject.h"

void BlockVars::Setup(const AbsBlockMeta& blockMeta) {
  blockMeta_ = &blockMeta;
  TakeOwnUnitStatus();
}

engine::Vector3 BlockVars::CenterPos() const {
  return gameObject().transform().position();
}
