// The IVars of a fortress piece: its centre is its position.
#pragma once

#include "fortress/battle/PieceVars.h"

class AbsBlockMeta;

class BlockVars : public PieceVars {
 public:
  BlockVars() : PieceVars(::ObjType::Block) {}

  // Stores the meta and takes the object's UnitStatus.
  void Setup(const AbsBlockMeta& blockMeta);

  engine::Vector3 CenterPos() const override;
  const AbsBlockMeta* BlockMeta() const { return blockMeta_; }
  void SetBlockMeta(const AbsBlockMeta* blockMeta) { blockMeta_ = blockMeta; }

 protected:
  explicit BlockVars(::ObjType type) : PieceVars(type) {}

 private:
  const AbsBlockMeta* blockMeta_ = nullptr;
};

// The IVars of a weapon piece.
class WeaponBlockVars : public BlockVars {
 public:
  WeaponBlockVars() : BlockVars(::ObjType::WeaponBlock) {}
};
