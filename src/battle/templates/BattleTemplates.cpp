#include "battle/templates/BattleTemplates.h"

#include "battle/templates/UnitTemplates.h"
#include "platform/core/Assets.h"

void RegisterBattleTemplates(engine::Assets& assets) {
  if (assets.IsRegistered("Prefabs/Units/Soul"))
    return;
  RegisterUnitTemplates(assets);
}
