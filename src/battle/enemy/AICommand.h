// One step of the enemy catapult's script: the pose to take and the kind to ask for there.
#pragma once

struct AICommand {
  int UnitMetaId = 0;
  // Degrees, the nose's z angle in -180..180.
  float Angle = 0.0f;
  // 0: the lowest catapult height, 1: the highest.
  float HeightRatio = 0.0f;
};
