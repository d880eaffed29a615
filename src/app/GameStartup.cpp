#include "app/GameStartup.h"

#include <exception>
#include <memory>

#include "battle/scene/SetupCtl.h"
#include "gamedata/UnitProductionMeta.h"
#include "online/PendingRewards.h"
#include "platform/Backend.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Task.h"
#include "shell/FirstRunData.h"

namespace {

engine::Task<void> PayUnpaidRewardsAsync() {
  try {
    PendingRewardStore store;
    if (store.Pending().empty())
      co_return;
    const RewardPayout payout = co_await store.PayAllAsync(engine::CurrentBackend());
    engine::log::Info("unpaid stage rewards: {} gold paid, {} still pending", payout.PaidGold,
                      payout.Remaining);
  } catch (const std::exception& e) {
    engine::log::Error("unpaid stage rewards not paid: {}", e.what());
  }
}

}  // namespace

void StartGame() {
  if (!engine::HasCurrentBackend())
    engine::SetCurrentBackend(std::make_shared<engine::EmbeddedBackend>(engine::Files::DataDir()));
  SetupCtl::Init();
  if (SetUnitProductionIfDefault())
    engine::log::Info("first run: {} barbarians in the unit stock",
                      UnitProductionMeta::DEFAULT_QUANTITY);
  PayUnpaidRewardsAsync().Forget();
}
