/*
 * Binds a trap to its piece: it arms only once a UnitStatus is found, then hooks the release to
 * that status's destruction.
 */
#include "fortress/weapons/TrapWeaponBlockCtl.h"

#include <stdexcept>

#include "battle/unit/UnitStatus.h"
#include "platform/core/GameObject.h"

void TrapWeaponBlockCtl::Init(const TeamDto& teamDto, IWeaponBlockMeta& iWeaponBlockMeta) {
  part_ = &TakePart(iWeaponBlockMeta);
  side_ = &teamDto;
  auto* status = GetComponent<UnitStatus>();
  if (!status)
    throw std::logic_error("罠にUnitStatusがありません。");
  Arm();
  status->AppendOnDestroy([this] { Release(); });
}
