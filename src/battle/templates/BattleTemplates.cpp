/*
 * Fills the asset registry by calling each template family in turn. Units are skipped as a whole
 * when the soul's address is already taken.
 */
#include "battle/templates/BattleTemplates.h"

#include "battle/templates/EffectTemplates.h"
#include "battle/templates/FieldTemplates.h"
#include "battle/templates/UnitTemplates.h"
#include "fortress/templates/FortressTemplates.h"
#include "platform/core/Assets.h"

void RegisterBattleTemplates(engine::Assets& assets) {
  if (!assets.IsRegistered("Prefabs/Units/Soul"))
    RegisterUnitTemplates(assets);
  EffectTemplates::Register(assets);
  FieldTemplates::Register(assets);
  RegisterFortressTemplates(assets);
}
