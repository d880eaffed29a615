// Drives a computer-controlled catapult through an endlessly repeated script: each frame it
// turns the nose and moves the catapult toward the front command's pose; once the pose is
// reached it asks the spawn panel for the command's kind and moves the command to the back.
#pragma once

#include <deque>
#include <vector>

#include "battle/enemy/AICommand.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Transform;
}
class CtpCrossControlPanelCtl;
class SpawnPanelCtl;

class EnemyAICtl : public engine::Component {
 public:
  static constexpr float ANGLE_SPEED = 7.0f;
  static constexpr float MOVE_SPEED = 6.0f;
  // A pose is reached within these.
  static constexpr float ANGLE_TOLERANCE = 0.1f;
  static constexpr float POSITION_TOLERANCE = 0.1f;

  // A barbarian level at the lowest height, then a cannon pointing down at the highest.
  static std::vector<AICommand> DefaultCommands();

  EnemyAICtl(engine::Transform& catapult, engine::Transform& ctpNose, SpawnPanelCtl& spawnPanelCtl,
             const CtpCrossControlPanelCtl& ctpCrossControlPanelCtl);

  // The script; set before the controller starts.
  std::vector<AICommand> orgCommands = DefaultCommands();

  // Queues the script in list order. Throws std::invalid_argument for a command whose kind the
  // enemy side does not have.
  void SetCommands();
  float GetHeight(float heightRatio) const;
  // Moves the front command to the back.
  void CycleQueue();
  const std::deque<AICommand>& commands() const { return commands_; }

  void Start() override;
  void Update() override;

 private:
  // Turns the nose toward `angle`; true when it was already there before this turn.
  bool TurnNose(float angle, float deltaTime);
  // Moves the catapult toward `target`; true once it is there.
  bool MoveCatapult(engine::Vector3 target, float deltaTime);
  void Spawn(int unitMetaId);

  engine::Transform* catapult_;
  engine::Transform* ctpNose_;
  SpawnPanelCtl* spawnPanelCtl_;
  const CtpCrossControlPanelCtl* ctpCrossControlPanelCtl_;
  std::deque<AICommand> commands_;
};
