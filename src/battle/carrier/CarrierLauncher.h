// The catapult's carriers per unit kind, built before the battle; each launch the catapult
// announces activates and pushes the next prepared carrier of its kind.
#pragma once

#include <deque>
#include <map>
#include <memory>

#include "platform/core/Cancellation.h"
#include "platform/core/Disposable.h"
#include "platform/core/Math.h"
#include "platform/core/Task.h"

namespace engine {
class Template;
}
class AbsUnitMeta;
class BulletCtl;
class CtpShootCtl;
struct CarrierLaunchDto;
class TeamDto;

class CarrierLauncher {
 public:
  CarrierLauncher() = default;
  CarrierLauncher(const CarrierLauncher&) = delete;
  CarrierLauncher& operator=(const CarrierLauncher&) = delete;
  // Stops answering the catapult it listens to.
  ~CarrierLauncher();

  // Builds `quantity` carriers of the kind at `at`, one after the other, and queues them. A
  // cancelled token stops the filling between two carriers.
  engine::Task<void> FillAsync(const TeamDto& teamDto, const AbsUnitMeta& unitMeta, int quantity,
                               engine::Vector3 at,
                               std::shared_ptr<const engine::Template> unitInBulletPrefab,
                               engine::CancellationToken cancel = {});
  // Launches a carrier for each launch of `catapult` until this launcher is destroyed, and tells
  // the catapult which kinds have a carrier ready.
  void Listen(CtpShootCtl& catapult);
  // The launched carrier, or null when the kind has none prepared (nothing is launched).
  BulletCtl* Launch(const CarrierLaunchDto& launch);

  std::size_t Remaining(int unitId) const;

 private:
  std::map<int, std::deque<BulletCtl*>> bulletDict;
  engine::Disposable launchSubscription_;
  CtpShootCtl* catapult_ = nullptr;
  std::weak_ptr<void> catapultAlive_;
};
