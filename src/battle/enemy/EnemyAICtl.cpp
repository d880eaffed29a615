/*
 * Plays a repeating script of poses for the enemy catapult. While the battle runs, each frame
 * turns the nose and moves the catapult part of the way towards the front command. Once both are
 * close enough they are set exactly, the unit is requested and the command goes to the back of the
 * queue.
 */
#include "battle/enemy/EnemyAICtl.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/catapult/CtpCrossControlPanelCtl.h"
#include "battle/spawn/SpawnPanelCtl.h"
#include "battle/unit/VectorMod.h"
#include "gamedata/MetaDto.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

std::shared_ptr<AbsUnitMeta> FindEnemyUnitMeta(int unitMetaId) {
  const auto& metas = EnemyTeamDto().MetaDto()->UnitMetaUtil.AllDict();
  auto found = metas.find(unitMetaId);
  return found == metas.end() ? nullptr : found->second;
}

bool IsBattleRunning() {
  StateObserver& state = StateObserver::Instance();
  return state.IsReady().Value() && !state.IsBattleEnd().Value();
}

}  // namespace

std::vector<AICommand> EnemyAICtl::DefaultCommands() {
  return {
      {AbsUnitMeta::ID_BARBARIAN, 0.0f, 0.0f},
      {AbsUnitMeta::ID_CANNON, -90.0f, 1.0f},
  };
}

EnemyAICtl::EnemyAICtl(engine::Transform& catapult, engine::Transform& ctpNose,
                       SpawnPanelCtl& spawnPanelCtl,
                       const CtpCrossControlPanelCtl& ctpCrossControlPanelCtl)
    : catapult_(&catapult),
      ctpNose_(&ctpNose),
      spawnPanelCtl_(&spawnPanelCtl),
      ctpCrossControlPanelCtl_(&ctpCrossControlPanelCtl) {}

void EnemyAICtl::Start() {
  SetCommands();
}

void EnemyAICtl::SetCommands() {
  // The whole script is checked before the queue is replaced, so an unknown kind throws here and
  // leaves the queue unchanged.
  for (const AICommand& command : orgCommands)
    if (!FindEnemyUnitMeta(command.UnitMetaId))
      throw std::invalid_argument("敵AIのユニットIDがありません: " +
                                  std::to_string(command.UnitMetaId));
  commands_.assign(orgCommands.begin(), orgCommands.end());
}

// Limits of -2 and 4 with a ratio of 0.5 give 1. The ratio is not clamped, so values outside 0 to
// 1 leave the range.
float EnemyAICtl::GetHeight(float heightRatio) const {
  const float min = ctpCrossControlPanelCtl_->WORLD_MIN_Y();
  const float max = ctpCrossControlPanelCtl_->WORLD_MAX_Y();
  return min + (max - min) * heightRatio;
}

// The script never runs out: A, B becomes B, A.
void EnemyAICtl::CycleQueue() {
  if (commands_.empty())
    return;
  commands_.push_back(commands_.front());
  commands_.pop_front();
}

void EnemyAICtl::Update() {
  if (!IsBattleRunning() || commands_.empty())
    return;
  const AICommand command = commands_.front();
  const float deltaTime = static_cast<float>(engine::Time::Get().deltaTime());
  // Turning and moving both run before either result is tested, so the two happen at the same
  // time.
  const bool aimed = TurnNose(command.Angle, deltaTime);
  engine::Vector3 position = catapult_->position();
  const engine::Vector3 target{position.x, GetHeight(command.HeightRatio), position.z};
  const bool placed = MoveCatapult(target, deltaTime);
  if (!aimed)
    return;
  // The nose is set exactly even while the catapult is still on its way.
  ctpNose_->SetRotationZ(command.Angle);
  if (!placed)
    return;
  catapult_->SetPosition(target);
  // The queue advances whatever comes of this request, so it is not repeated until the script
  // comes round again.
  Spawn(command.UnitMetaId);
  CycleQueue();
}

bool EnemyAICtl::TurnNose(float angle, float deltaTime) {
  // The current angle is brought into the range the commands use, so 270 is compared as -90. The
  // turn is plain interpolation, not the shortest way: from 170 to -170 it passes through 0.
  const float current = VectorMod::To180Euler({0.0f, 0.0f, ctpNose_->rotationZ()}).z;
  // The cap makes a long frame end on the target instead of beyond it.
  const float t = std::min(1.0f, deltaTime * ANGLE_SPEED);
  ctpNose_->SetRotationZ(current + (angle - current) * t);
  // Tests the angle from before this step, whereas MoveCatapult tests the position after its step.
  return std::fabs(current - angle) <= ANGLE_TOLERANCE;
}

bool EnemyAICtl::MoveCatapult(engine::Vector3 target, float deltaTime) {
  const engine::Vector3 current = catapult_->position();
  const float s = std::min(1.0f, deltaTime * MOVE_SPEED);
  // Each step covers a share of the remaining distance, so the movement slows down near the
  // target; the tolerance lets it finish.
  const engine::Vector3 moved = current + (target - current) * s;
  catapult_->SetPosition(moved);
  return engine::Vector3::Distance(moved, target) <= POSITION_TOLERANCE;
}

void EnemyAICtl::Spawn(int unitMetaId) {
  if (auto meta = FindEnemyUnitMeta(unitMetaId))
    spawnPanelCtl_->Spawn(*meta);
}
