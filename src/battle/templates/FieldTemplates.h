// Templates of the field's fixed objects: the carrier, the catapult, the crystal and the mini
// crystals, and the unit icons of the spawn panel.
#pragma once

namespace engine {
class Assets;
}

struct FieldTemplates {
  // Dots of the catapult's trajectory preview.
  static constexpr int TRACK_DOT_COUNT = 10;
  static constexpr const char* CATAPULT_NOSE = "Nose";
  static constexpr const char* CARRIER_CLOUD = "Cloud";

  static void Register(engine::Assets& assets);
};
