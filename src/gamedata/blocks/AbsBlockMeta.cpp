/*
 * Builds a block kind's record from its table row and later takes over the values of a level row.
 * The constructor copies the row's texts into the object, and the picture getters format the
 * stored file names into paths on each call. Level, cost and upgrade cost are not in the table and
 * stay 0 until set.
 */
#include "gamedata/blocks/AbsBlockMeta.h"

#include <fmt/format.h>

#include "gamedata/blocks/BlockKindValues.h"
#include "shell/PathConst.h"

namespace {

std::string BlockPicture(std::string_view fileName) {
  return fmt::format(fmt::runtime(PathConst::BLOCK_PIC), fileName);
}

}  // namespace

// An empty fileNameForCraft falls back to fileName, so wood uses "wood" for both pictures while
// the cannon has a craft picture of its own.
AbsBlockMeta::AbsBlockMeta(const BlockKindValues& kind)
    : id_(kind.id),
      name_(kind.name),
      desc_(kind.desc),
      fileName_(kind.fileName),
      fileNameForCraft_(kind.fileNameForCraft.empty() ? kind.fileName : kind.fileNameForCraft),
      attackPowerAgainstBullet_(kind.attackPowerAgainstBullet),
      bulletHitSoundName_(kind.bulletHitSoundName),
      hp_(kind.hp),
      damageRate_(kind.damageRate),
      prefabPath_(kind.prefabPath) {}

AbsBlockMeta::~AbsBlockMeta() = default;

int AbsBlockMeta::ID() const {
  return id_;
}
const std::string& AbsBlockMeta::Name() const {
  return name_;
}
const std::string& AbsBlockMeta::Desc() const {
  return desc_;
}
int AbsBlockMeta::AttackPowerAgainstBullet() const {
  return attackPowerAgainstBullet_;
}
const std::string& AbsBlockMeta::BulletHitSoundName() const {
  return bulletHitSoundName_;
}

std::string AbsBlockMeta::Path() const {
  return BlockPicture(FileName());
}
std::string AbsBlockMeta::PathForCraft() const {
  return BlockPicture(FileNameForCraft());
}

std::string_view AbsBlockMeta::FileName() const {
  return fileName_;
}
std::string_view AbsBlockMeta::FileNameForCraft() const {
  return fileNameForCraft_;
}

// The prefab path and the fixed values stay as they are. The row's id is not compared, so the
// caller must pass a row of the same kind.
void AbsBlockMeta::CopyLevelValuesFrom(const AbsBlockMeta& row) {
  SetLevel(row.Level());
  SetHP(row.HP());
  SetCost(row.Cost());
  SetUpgradeCost(row.UpgradeCost());
  SetDamageRate(row.DamageRate());
}
