/*
 * Drives the battle's tap surface from a launch plan, one press at a time. Attach finds the
 * controls, and the ready signal subscribed to in Start sets the clock's origin and fills in a
 * missing plan. From then on Update first finishes the current hold and then presses the next due
 * step, with next_ and holding_ carrying the progress between frames. Step times follow the
 * real-time clock, but the length of a hold is read from the gauge.
 */
#include "battle/plan/PlanPlayer.h"

#include <stdexcept>
#include <utility>

#include "battle/StateObserver.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/HoldGauge.h"
#include "battle/catapult/TapShootCtl.h"
#include "battle/plan/DefaultPlan.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/PointerEvents.h"

namespace {

template <class T>
T& FindInScene(engine::Scene& scene, const char* what) {
  for (engine::GameObject* root : scene.roots())
    if (T* found = root->GetComponentInChildren<T>(true))
      return *found;
  throw std::out_of_range(std::string("no ") + what + " in scene " + scene.name());
}

std::shared_ptr<SpawnItemModel> ItemOf(const SpawnPanelModel& panel, int unitId) {
  for (const auto& item : panel.Items())
    if (item->UnitMeta()->ID() == unitId)
      return item;
  return nullptr;
}

std::vector<UnitProductionDto> ProductionOf(const SpawnPanelModel& panel) {
  std::vector<UnitProductionDto> production;
  for (const auto& item : panel.Items())
    production.push_back({item->UnitMeta(), item->Quantity().Value()});
  return production;
}

}  // namespace

PlanPlayer::PlanPlayer(TapShootCtl& tapShootCtl, CtpShootCtl& ctpShootCtl,
                       std::optional<LaunchPlan> plan)
    : tapShootCtl_(&tapShootCtl), ctpShootCtl_(&ctpShootCtl), plan_(std::move(plan)) {}

PlanPlayer& PlanPlayer::Attach(engine::Scene& scene, std::optional<LaunchPlan> plan) {
  auto& tap = FindInScene<TapShootCtl>(scene, "tap surface");
  auto& ctp = FindInScene<CtpShootCtl>(scene, "catapult");
  return scene.CreateObject("PlanPlayer").AddComponent<PlanPlayer>(tap, ctp, std::move(plan));
}

void PlanPlayer::Start() {
  readySubscription_ = StateObserver::Instance().IsReady().Subscribe([this](bool ready) {
    // The origin is set only once, so a later ready signal cannot restart the plan's clock.
    if (ready && !readyAt_)
      OnReady();
  });
}

void PlanPlayer::OnReady() {
  readyAt_ = engine::Time::Get().realtimeSinceStartup();
  if (plan_)
    return;
  const auto& panel = StateObserver::Instance().SpawnPanelModel();
  const engine::Vector3 nose = ctpShootCtl_->CenterPos();
  // Quantities are those on the panel at this moment. Without a panel the default plan is made
  // from an empty production.
  plan_ = DefaultPlan(panel ? ProductionOf(*panel) : std::vector<UnitProductionDto>{},
                      {.nose = {nose.x, nose.y}, .gravityY = engine::Physics2D::gravity().y});
}

double PlanPlayer::Elapsed() const {
  return engine::Time::Get().realtimeSinceStartup() - *readyAt_;
}

void PlanPlayer::Update() {
  if (!readyAt_ || !plan_ || StateObserver::Instance().IsBattleEnd().Value())
    return;
  if (holding_) {
    if (!ShouldRelease(*holding_))
      return;
    // No return follows, so the next step may be pressed in the same frame as this release.
    Release(*holding_);
  }
  const auto& steps = plan_->Steps();
  // One press per frame: a press must be released before the next one begins.
  if (next_ < steps.size() && steps[next_].t <= Elapsed()) {
    // The index moves on before the press, so a refused step is skipped, not retried on the next
    // frame.
    const LaunchStep& step = steps[next_++];
    if (Press(step) && ShouldRelease(step))
      Release(step);
  }
}

// A press is refused when there is no panel, when the panel has no item of this kind, or when the
// gauge is not holding after the pointer went down.
bool PlanPlayer::Press(const LaunchStep& step) {
  const auto& panel = StateObserver::Instance().SpawnPanelModel();
  std::shared_ptr<SpawnItemModel> item = panel ? ItemOf(*panel, step.unitId) : nullptr;
  if (!item)
    return false;
  if (panel->SelectedItemModel() != item)
    panel->SetSelected(item);
  engine::PointerEventData data;
  data.position = data.pressPosition = ScreenPoint(step.point);
  tapShootCtl_->OnPointerDown(data);
  if (!tapShootCtl_->Gauge().IsHolding())
    return false;
  // This points into the step list of plan_, so the plan must not be replaced while a press is
  // held.
  holding_ = &step;
  return true;
}

bool PlanPlayer::ShouldRelease(const LaunchStep& step) const {
  const float held = tapShootCtl_->Gauge().CurrentTime();
  const float hold = static_cast<float>(step.hold);
  if (held >= hold)
    return true;
  // A tap meant to stay on the ground is let go before the next frame would make it fly.
  const float nextHeld = held + static_cast<float>(engine::Time::Get().deltaTime());
  // Suppose the ground limit were 0.20 s: a hold of 0.19 s, at 0.185 s with 0.016 s frames, would
  // next be seen at 0.201 s and fly, so it is released now.
  return HoldGauge::IsGroundLaunch(hold) && !HoldGauge::IsGroundLaunch(nextHeld);
}

void PlanPlayer::Release(const LaunchStep& step) {
  holding_ = nullptr;
  engine::PointerEventData data;
  data.position = ScreenPoint(step.point);
  tapShootCtl_->OnPointerUp(data);
}

engine::Vector2 PlanPlayer::ScreenPoint(engine::Vector2 world) const {
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera the world coordinates are passed on unchanged as the screen position.
  if (!camera)
    return world;
  const engine::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
  return {screen.x, screen.y};
}

void PlanPlayer::OnDestroy() {
  // The callback captures this, so the subscription must end with the component.
  readySubscription_.Dispose();
}
