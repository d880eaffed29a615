// The IVars of the crystal and the mini crystals: their centre is half their box above them.
#pragma once

#include "fortress/battle/PieceVars.h"

class CenteredCrystalVars : public PieceVars {
 public:
  // Takes the object's UnitStatus and puts the centre half the box collider's height up.
  void Setup();

 protected:
  using PieceVars::PieceVars;
};

class CrystalVars : public CenteredCrystalVars {
 public:
  CrystalVars() : CenteredCrystalVars(::ObjType::Crystal) {}
};

class MiniCrystalVars : public CenteredCrystalVars {
 public:
  MiniCrystalVars() : CenteredCrystalVars(::ObjType::MiniCrystal) {}
};
