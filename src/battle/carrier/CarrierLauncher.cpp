/*
 * Keeps one queue of prepared carriers per unit id. FillAsync appends to it, and each launch
 * announced by the catapult takes the front one, places it and pushes it. The catapult can ask for
 * the remaining count through the callback set in Listen.
 */
#include "battle/carrier/CarrierLauncher.h"

#include "battle/carrier/BulletCtl.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/ShootDto.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

engine::Task<void> CarrierLauncher::FillAsync(
    const TeamDto& teamDto, const AbsUnitMeta& unitMeta, int quantity, engine::Vector3 at,
    std::shared_ptr<const engine::Template> unitInBulletPrefab, engine::CancellationToken cancel) {
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  auto carrierPrefab = co_await assets.LoadTemplateAsync(unitMeta.BulletMeta().PrefabPath());
  // The reference stays valid across the awaits below, since inserting other kinds into a std::map
  // does not move existing entries.
  std::deque<BulletCtl*>& queue = bulletDict[unitMeta.ID()];
  for (int i = 0; i < quantity; ++i) {
    cancel.ThrowIfCancellationRequested();
    engine::GameObject& carrier = carrierPrefab->Instantiate();
    carrier.transform().SetPosition(at);
    auto* ctl = carrier.GetComponent<BulletCtl>();
    co_await ctl->SetupAsync(teamDto, unitMeta, unitInBulletPrefab);
    // Checked again because the token may be cancelled during setup; that carrier is then not
    // queued.
    cancel.ThrowIfCancellationRequested();
    queue.push_back(ctl);
  }
}

// The callback given to the catapult captures this launcher, so it is cleared while the catapult
// still exists.
CarrierLauncher::~CarrierLauncher() {
  if (catapult_ && !catapultAlive_.expired())
    catapult_->SetPreparedCarriers({});
}

void CarrierLauncher::Listen(CtpShootCtl& catapult) {
  catapult_ = &catapult;
  catapultAlive_ = catapult.gameObject().lifetime();
  launchSubscription_ =
      catapult.OnLaunch().Subscribe([this](const CarrierLaunchDto& launch) { Launch(launch); });
  catapult.SetPreparedCarriers([this](int unitId) { return Remaining(unitId); });
}

BulletCtl* CarrierLauncher::Launch(const CarrierLaunchDto& launch) {
  auto found = bulletDict.find(launch.Shot.UnitMeta->ID());
  if (found == bulletDict.end() || found->second.empty())
    return nullptr;
  BulletCtl* ctl = found->second.front();
  found->second.pop_front();
  engine::GameObject& carrier = ctl->gameObject();
  carrier.SetActive(true);
  carrier.transform().SetRotationZ(launch.RotationZ);
  carrier.transform().SetPosition(launch.Position);
  // Comes after SetPosition, as it records the current position as the launch point.
  ctl->SetupForShoot(launch.Shot.IsGround);
  // The force acts for one physics step: 500 on mass 1 over 0.02 s gives a speed of 10.
  if (auto* rb = ctl->GetComponent<engine::Rigidbody2D>())
    rb->AddForce(launch.Force, engine::ForceMode2D::Force);
  return ctl;
}

std::size_t CarrierLauncher::Remaining(int unitId) const {
  auto found = bulletDict.find(unitId);
  return found == bulletDict.end() ? 0 : found->second.size();
}
