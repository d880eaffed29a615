// The player's catapult: turns its nose to the aim, draws the trajectory preview, shows the
// selected kind and launches it. The carriers themselves subscribe to OnLaunch.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "battle/catapult/ShootDto.h"
#include "battle/spawn/SelectedSpawnItemDto.h"
#include "platform/core/Component.h"
#include "platform/core/Disposable.h"
#include "platform/core/Math.h"
#include "platform/core/Subject.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class SpawnPanelModel;
class TeamDto;

class CtpShootCtl : public engine::Component {
 public:
  static constexpr float MIN_ANGLE = 90.0f;
  static constexpr float MAX_ANGLE = 270.0f;
  static constexpr float INIT_ANGLE = 135.0f;
  static constexpr float UNIT_POPUP_ANIM_SPEED = 0.4f;
  static constexpr float POPUP_OffSET = -0.26f;
  static constexpr float POPUP_HIDDEN_OffSET = 0.76f;
  static constexpr engine::Color TRACK_FLY_COLOR{1.0f, 0.92f, 0.016f, 1.0f};

  // The nose turns and launches; the dots are the preview, in order.
  CtpShootCtl(engine::Transform& noseTfm, std::vector<engine::GameObject*> bulletTracks);

  // Turns the nose to INIT_ANGLE and follows the panel's selection from now on.
  void Setup(std::shared_ptr<TeamDto> teamDto, std::shared_ptr<SpawnPanelModel> panel);
  // The model shown on the nose while its kind is selected (hidden at scale 0 otherwise).
  void MountUnitModel(int unitId, engine::GameObject& model);

  void Shoot(engine::Vector2 direction, const std::shared_ptr<AbsUnitMeta>& unitMeta,
             bool isGround);
  void RotateByDirection(engine::Vector2 direction);
  void Rotate(float angle);
  static float CalcAngle(engine::Vector2 direction);
  void DrawBulletTracks(const AbsUnitMeta& unitMeta, engine::Vector2 direction);
  void HandleSelectedItem(const std::shared_ptr<const SelectedSpawnItemDto>& dto);
  // How many carriers of a kind are prepared. Unset, every kind counts as ready to launch.
  void SetPreparedCarriers(std::function<std::size_t(int unitId)> count);
  // Whether a launch of the kind now would throw a carrier.
  bool CanShoot(const AbsUnitMeta& unitMeta) const;

  engine::Vector3 CenterPos() const;
  engine::GameObject& Nose() const;
  // One emission per carrier, in launch order.
  engine::Subject<CarrierLaunchDto>& OnLaunch() { return onLaunch_; }
  const std::shared_ptr<TeamDto>& Team() const { return teamDto_; }
  engine::GameObject* SelectedUnit() const { return selectedUnit_; }

  void OnDestroy() override;

 private:
  void ExecShoot(const ShootDto& dto);
  void ShowUnit(engine::GameObject& model, const AbsUnitMeta& meta);
  static void HideUnit(engine::GameObject& model);
  void RefreshSelectedUnitAfterLaunch();

  engine::Transform* noseTfm_;
  std::vector<engine::GameObject*> bulletTracks_;
  std::shared_ptr<TeamDto> teamDto_;
  std::shared_ptr<SpawnPanelModel> panel_;
  std::map<int, engine::GameObject*> unitDictForCtp_;
  engine::GameObject* selectedUnit_ = nullptr;
  engine::Subject<CarrierLaunchDto> onLaunch_;
  std::function<std::size_t(int unitId)> preparedCarriers_;
  engine::Disposable selectionSubscription_;
};
