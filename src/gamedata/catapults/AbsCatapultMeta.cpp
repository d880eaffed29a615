/*
 * Supplies the template path, which does not depend on the catapult's values.
 */
#include "gamedata/catapults/AbsCatapultMeta.h"

AbsCatapultMeta::~AbsCatapultMeta() = default;

std::string AbsCatapultMeta::PrefabPath() const {
  return "Prefabs/Catapult";
}
