// The blocker never attacks: it walks into the enemy fortress and pushes the blocks at its
// height ahead of it.
#pragma once

#include "battle/unit/CharacterMovementCtl.h"

class BlockerMovementCtl : public CharacterMovementCtl {
 public:
  static constexpr float SIZE_X = 0.001f;  // width of the push probe

  float power = 0.02f;  // push per tick, world units

 protected:
  int mask() const override;
  bool SetStatus() override;
  void SetLayer() override;
  void ActivateWalk() override;
  void Walk() override;

 private:
  void PushBlocksAhead();
  bool IsPushable(const engine::Collider2D& hit, float ownBottom, float ownTop) const;
};
