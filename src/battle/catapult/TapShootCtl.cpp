/*
 * Runs one press from aim to launch. Pointer down starts the hold and turns the nose, each frame
 * adds time and redraws the gauge, and pointer up launches by the time held. The hold state links
 * these handlers: a refused press never starts it and a drag clears it, so the release that
 * follows finds nothing to launch.
 */
#include "battle/catapult/TapShootCtl.h"

#include "battle/StateObserver.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/SoundAction.h"

namespace {

// Distance from the camera of the aimed world point.
constexpr float AIM_POINT_Z = 1.0f;

}  // namespace

TapShootCtl::TapShootCtl(CtpShootCtl& ctpShootCtl, engine::RectTransform* rtFlyGage,
                         engine::Image* imgGage)
    : ctpShootCtl_(&ctpShootCtl), rtFlyGage_(rtFlyGage), imgGage_(imgGage) {}

void TapShootCtl::Start() {
  // The colour has to be saved before the reset below, which writes it back to the image.
  if (imgGage_)
    groundColor_ = imgGage_->color();
  ResetGauge();
}

bool TapShootCtl::IsReady() {
  return StateObserver::Instance().IsReady().Value();
}

SpawnItemModel* TapShootCtl::SelectedItem() {
  const auto& panel = StateObserver::Instance().SpawnPanelModel();
  return panel ? panel->SelectedItemModel().get() : nullptr;
}

void TapShootCtl::OnPointerDown(engine::PointerEventData& data) {
  SpawnItemModel* item = SelectedItem();
  if (!IsReady() || !item || !item->HasQuantity())
    return;
  ResetGauge();
  gauge_.Start();
  MoveGaugeTo(data.position);
  Aim(data.position);
}

void TapShootCtl::Update() {
  if (!gauge_.IsHolding())
    return;
  gauge_.Tick(static_cast<float>(engine::Time::Get().deltaTime()));
  // The gauge is only switched on here; ResetGauge hides it again.
  if (gauge_.IsVisible())
    SetGaugeVisible(true);
  if (!imgGage_)
    return;
  // A hold of 0.35 s fills half the gauge in the ground colour; from 0.7 s the fly colour is used.
  imgGage_->SetFillAmount(gauge_.Fill());
  imgGage_->SetColor(gauge_.IsFly() ? FLY_COLOR : groundColor_);
}

void TapShootCtl::OnBeginDrag(engine::PointerEventData&) {
  if (IsReady())
    ResetGauge();
}

void TapShootCtl::OnPointerUp(engine::PointerEventData& data) {
  if (!IsReady() || !gauge_.IsHolding())
    return;
  // The launch must come before the reset, because it reads the hold time to choose between ground
  // and air. After a reset every launch would count as ground.
  Launch(data.position);
  ResetGauge();
}

void TapShootCtl::Launch(engine::Vector2 screenPoint) {
  // The selection is read again at release, so the kind launched is the one selected now, not the
  // one at the press.
  SpawnItemModel* item = SelectedItem();
  // A kind whose carriers are still being prepared keeps its unit: nothing would fly.
  if (!item || !item->HasQuantity() || !ctpShootCtl_->CanShoot(*item->UnitMeta()))
    return;
  // Taken before the shot, since Shoot refreshes the nose model from the quantity that is left.
  item->TakeOne();
  if (SoundAction* sound = SoundAction::Instance())
    sound->Shoot();
  StateObserver::Instance().IsFirstSpawned().SetValue(true);
  ctpShootCtl_->Shoot(DirectionTo(screenPoint), item->UnitMeta(), gauge_.IsGround());
}

engine::Vector2 TapShootCtl::DirectionTo(engine::Vector2 screenPoint) const {
  // Without a main camera the screen coordinates themselves serve as the world point.
  engine::Camera* camera = engine::Camera::main();
  engine::Vector3 world =
      camera ? camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, AIM_POINT_Z})
             : engine::Vector3{screenPoint.x, screenPoint.y, AIM_POINT_Z};
  return world - ctpShootCtl_->CenterPos();
}

void TapShootCtl::Aim(engine::Vector2 screenPoint) {
  engine::Vector2 direction = DirectionTo(screenPoint);
  ctpShootCtl_->RotateByDirection(direction);
  // The nose turns without a selection too, but the preview depends on the kind's data.
  if (SpawnItemModel* item = SelectedItem())
    ctpShootCtl_->DrawBulletTracks(*item->UnitMeta(), direction);
}

void TapShootCtl::MoveGaugeTo(engine::Vector2 screenPoint) {
  if (!rtFlyGage_)
    return;
  engine::Transform* parent = rtFlyGage_->transform().parent();
  auto* parentRect = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  // The pointer is converted into the parent's local space. Without a parent rectangle the gauge
  // stays where it was.
  if (parentRect)
    rtFlyGage_->SetAnchoredPosition(parentRect->ScreenToLocal(screenPoint));
}

void TapShootCtl::SetGaugeVisible(bool visible) {
  if (rtFlyGage_)
    rtFlyGage_->gameObject().SetActive(visible);
}

void TapShootCtl::ResetGauge() {
  gauge_.Reset();
  if (imgGage_) {
    imgGage_->SetFillAmount(0.0f);
    imgGage_->SetColor(groundColor_);
  }
  SetGaugeVisible(false);
}
