/*
 * Keeps a weapon block supplied with a part and passes level values on to it. Both ways a part
 * comes in share one null check, so the accessors can dereference it without testing.
 */
#include "gamedata/blocks/WeaponBlockMetas.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace {

std::unique_ptr<BaseWeaponBlockMeta> Required(std::unique_ptr<BaseWeaponBlockMeta> part, int id) {
  if (!part)
    throw std::invalid_argument(fmt::format("weapon block {}: no weapon part", id));
  return part;
}

}  // namespace

AbsWeaponBlockMeta::AbsWeaponBlockMeta(const BlockKindValues& kind,
                                       std::unique_ptr<BaseWeaponBlockMeta> part)
    : AbsBlockMeta(kind), part_(Required(std::move(part), kind.id)) {}

// Destroys the old part, so references to it dangle. With a null argument the throw comes before
// the assignment and the old part stays.
void AbsWeaponBlockMeta::SetWeaponBlockMeta(std::unique_ptr<BaseWeaponBlockMeta> part) {
  part_ = Required(std::move(part), ID());
}

void AbsWeaponBlockMeta::CopyLevelValuesFrom(const AbsBlockMeta& row) {
  AbsBlockMeta::CopyLevelValuesFrom(row);
  // A row without a weapon side leaves the part unchanged.
  if (const auto* weaponRow = dynamic_cast<const IWeaponBlockMeta*>(&row))
    part_->CopyLevelValuesFrom(weaponRow->WeaponBlockMeta());
}
