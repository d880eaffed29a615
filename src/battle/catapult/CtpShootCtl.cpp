/*
 * Turns an aim direction into a nose angle, a row of preview dots and, on a shot, one launch
 * message per carrier. Models are mounted first; Setup then subscribes to the panel, whose
 * selection decides which model pops up on the nose. A shot neither checks the stock nor takes a
 * unit, so the caller does both beforehand.
 */
#include "battle/catapult/CtpShootCtl.h"

#include <utility>

#include "battle/TeamDto.h"
#include "battle/catapult/CatapultMod.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Transform.h"
#include "platform/core/Tween.h"
#include "platform/physics/Physics2D.h"

namespace {

// The negative x mirrors the model. ShowUnit multiplies the vector by the kind's factor, so a
// factor of 1.5 gives (-1.5, 1.5, 0).
const engine::Vector3 ACTIVE_CTP_UNIT_SCALE{-1.0f, 1.0f, 0.0f};
constexpr float MOUNTED_UNIT_ROTATION = 90.0f;
// The carrier's picture points along its local up axis.
constexpr float CARRIER_ROTATION_OFFSET = -90.0f;

engine::Vector3 Scaled(engine::Vector3 v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}

}  // namespace

CtpShootCtl::CtpShootCtl(engine::Transform& noseTfm, std::vector<engine::GameObject*> bulletTracks)
    : noseTfm_(&noseTfm), bulletTracks_(std::move(bulletTracks)) {}

void CtpShootCtl::Setup(std::shared_ptr<TeamDto> teamDto, std::shared_ptr<SpawnPanelModel> panel) {
  teamDto_ = std::move(teamDto);
  panel_ = std::move(panel);
  Rotate(INIT_ANGLE);
  selectionSubscription_ = panel_->SelectedItem().Subscribe(
      [this](const SpawnPanelModel::SelectedItemPtr& dto) { HandleSelectedItem(dto); });
}

void CtpShootCtl::MountUnitModel(int unitId, engine::GameObject& model) {
  model.transform().SetLocalScale(engine::Vector3::Zero());
  model.transform().SetLocalRotationZ(MOUNTED_UNIT_ROTATION);
  model.transform().SetLocalPosition(Scaled(transform().right(), POPUP_OffSET));
  unitDictForCtp_[unitId] = &model;
}

float CtpShootCtl::CalcAngle(engine::Vector2 direction) {
  return CatapultMod::CalcAngle(direction);
}

void CtpShootCtl::Rotate(float angle) {
  noseTfm_->SetRotationZ(angle);
}

void CtpShootCtl::RotateByDirection(engine::Vector2 direction) {
  Rotate(CalcAngle(direction));
}

engine::GameObject& CtpShootCtl::Nose() const {
  return noseTfm_->gameObject();
}

engine::Vector3 CtpShootCtl::CenterPos() const {
  return noseTfm_->position();
}

void CtpShootCtl::DrawBulletTracks(const AbsUnitMeta& unitMeta, engine::Vector2 direction) {
  // One position is requested per dot object. The loop below indexes the dot objects by position,
  // so it relies on getting no more positions than it asked for.
  std::vector<engine::Vector3> dots = CatapultMod::TrackDotPositions(
      unitMeta, CenterPos(), direction, static_cast<int>(bulletTracks_.size()),
      engine::Physics2D::gravity().y);
  for (std::size_t k = 0; k < dots.size(); ++k)
    bulletTracks_[k]->transform().SetPosition(dots[k]);
  if (bulletTracks_.empty())
    return;
  // Only the last dot is tinted; the others keep their colour.
  if (auto* renderer = bulletTracks_.back()->GetComponent<engine::SpriteRenderer>())
    renderer->SetColor(TRACK_FLY_COLOR);
}

void CtpShootCtl::HandleSelectedItem(const std::shared_ptr<const SelectedSpawnItemDto>& dto) {
  // An empty selection leaves the model that is showing as it is.
  if (!dto)
    return;
  auto found = unitDictForCtp_.find(dto->UnitMeta->ID());
  engine::GameObject* model = found == unitDictForCtp_.end() ? nullptr : found->second;
  // Selecting the same kind again must not restart its pop-up movement.
  if (model && model == selectedUnit_)
    return;
  if (selectedUnit_)
    HideUnit(*selectedUnit_);
  // The model is remembered even when the kind has no units left and it stays hidden.
  selectedUnit_ = model;
  if (model && dto->HasQuantity)
    ShowUnit(*model, *dto->UnitMeta);
}

void CtpShootCtl::SetPreparedCarriers(std::function<std::size_t(int unitId)> count) {
  preparedCarriers_ = std::move(count);
}

bool CtpShootCtl::CanShoot(const AbsUnitMeta& unitMeta) const {
  return !preparedCarriers_ || preparedCarriers_(unitMeta.ID()) > 0;
}

// The flight direction comes from the argument, but the carrier's own turn is read from the nose.
// This method does not turn the nose, so the caller has to aim it first.
void CtpShootCtl::Shoot(engine::Vector2 direction, const std::shared_ptr<AbsUnitMeta>& unitMeta,
                        bool isGround) {
  float angle = CalcAngle(direction.Normalized());
  engine::Vector3 unitVector = CatapultMod::UnitVector(transform().right(), angle);
  // The catapult type decides how many directions come back, and each one becomes its own launch
  // message.
  for (engine::Vector3 carrierVector :
       CatapultMod::LaunchDirections(unitMeta->CatapultMeta().type(), unitVector))
    ExecShoot(ShootDto{unitMeta, carrierVector, isGround});
  // This reads the quantity left in the panel, so the launched unit must already have been taken.
  RefreshSelectedUnitAfterLaunch();
}

void CtpShootCtl::ExecShoot(const ShootDto& dto) {
  const AbsCatapultMeta& catapult = dto.UnitMeta->CatapultMeta();
  // With the nose at 135 degrees the carrier is turned to 135 - 90 = 45. Its up axis, which points
  // to 90 degrees when unturned, then points to 135, along the nose.
  CarrierLaunchDto launch{
      .Shot = dto,
      .Position = CenterPos(),
      .RotationZ = noseTfm_->rotationZ() + CARRIER_ROTATION_OFFSET,
      .Force = Scaled(dto.UnitVector, static_cast<float>(catapult.Power())),
      .Velocity = Scaled(dto.UnitVector, CatapultMod::LaunchSpeed(catapult)),
  };
  onLaunch_.OnNext(launch);
}

void CtpShootCtl::RefreshSelectedUnitAfterLaunch() {
  if (!selectedUnit_)
    return;
  const auto& item = panel_ ? panel_->SelectedItemModel() : nullptr;
  if (item && item->HasQuantity())
    ShowUnit(*selectedUnit_, *item->UnitMeta());
  else
    selectedUnit_->SetActive(false);
}

void CtpShootCtl::ShowUnit(engine::GameObject& model, const AbsUnitMeta& meta) {
  model.transform().SetLocalScale(Scaled(ACTIVE_CTP_UNIT_SCALE, meta.CtpUnitScaleCOEF()));
  // A pop-up still running would go on moving the model and override the start position set next.
  engine::KillTweensOf(model.transform());
  // The model starts at 0.76 along the catapult's right axis and slides back through the origin to
  // -0.26.
  model.transform().SetLocalPosition(Scaled(transform().right(), POPUP_HIDDEN_OffSET));
  engine::DoLocalMove(model.transform(), Scaled(transform().right(), POPUP_OffSET),
                      UNIT_POPUP_ANIM_SPEED);
}

void CtpShootCtl::HideUnit(engine::GameObject& model) {
  model.transform().SetLocalScale(engine::Vector3::Zero());
}

void CtpShootCtl::OnDestroy() {
  // The subscribed callback holds a bare pointer to this object, so it must not outlive it.
  selectionSubscription_.Dispose();
}
