/*
 * Turns the end of a battle into stored records, a result dialog and a gold payment. A victory is
 * recorded first, since the dialog shows what Record found, and the payment is awaited after the
 * dialog is open. Pending rewards link the two halves: Record adds one and PayRewardsAsync settles
 * whatever is in the store.
 */
#include "battle/result/StageVictoryCtl.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "battle/result/BattleResultDialogCtl.h"
#include "online/PendingRewards.h"
#include "online/PlayerObserver.h"
#include "platform/Backend.h"
#include "platform/core/GameObject.h"
#include "shell/ReviewPrompt.h"
#include "storage/repo/ClearDataDictRepo.h"
#include "storage/repo/StageRewardRepo.h"

namespace {

// The stage's first-clear gold; 0 when the table has no entry for it.
int RewardGold(const std::string& stageKey) {
  return std::max(0, StageRewardRepo().LoadRecord().RewardOf(stageKey).Gold);
}

}  // namespace

StageVictoryCtl::StageVictoryCtl(BattleResultDialogCtl& battleResultDialogCtl,
                                 StagePrefsDto stagePrefsDto, std::function<void()> onRequestReview)
    : battleResultDialogCtl_(&battleResultDialogCtl),
      stagePrefsDto_(stagePrefsDto),
      onRequestReview_(std::move(onRequestReview)) {}

engine::Task<void> StageVictoryCtl::SaveAsync(int star) {
  const BattleResultDto result = Record(star);
  battleResultDialogCtl_->OpenWin(result);
  // The dialog's other buttons may leave the scene while the backend answers.
  const std::weak_ptr<void> dialogAlive = battleResultDialogCtl_->gameObject().lifetime();
  // An exception from here skips Complete, so the way home stays disabled.
  co_await PayRewardsAsync(result);
  if (!dialogAlive.expired())
    battleResultDialogCtl_->Complete();
}

engine::Task<void> StageVictoryCtl::LoseAsync(DefeatReason reason) {
  battleResultDialogCtl_->OpenLose(reason);
  // A defeat has nothing to save, so the dialog is completed at once.
  battleResultDialogCtl_->Complete();
  co_return;
}

BattleResultDto StageVictoryCtl::Record(int star) {
  const std::string key = stagePrefsDto_.GetClearDataKeyName();
  ClearDataDictRepo repo;
  const ClearDataDict clearData = repo.LoadRecord();
  const auto cleared = clearData.find(key);

  BattleResultDto result;
  result.Star = star;
  ClearDataEntity record;
  if (cleared != clearData.end()) {
    // Copies the stored entry so that only its stars change when it is saved again.
    record = cleared->second;
    // Only more stars count: 3 after 2 is a record, 2 after 2 is not. The dialog still shows the
    // stars of this battle, and Gold stays 0 on a repeat.
    if (record.Star < star) {
      record.Star = star;
      result.IsNewStar = true;
    }
  } else {
    record.Star = star;
    result.Gold = RewardGold(key);
    result.SetAllNewRecord();
    if (onRequestReview_ && ReviewPrompt::ShouldRequest(true, stagePrefsDto_.Wave))
      onRequestReview_();
    // Kept before the clear record: once the stage counts as cleared, its gold is never
    // offered again.
    PendingRewardStore().Add(key, result.Gold);
  }
  if (result.HasNewRecord())
    repo.SaveOne(stagePrefsDto_, record);
  return result;
}

engine::Task<void> StageVictoryCtl::PayRewardsAsync(BattleResultDto result) {
  PendingRewardStore store;
  // A repeat win can still have older rewards to pay, so the store decides, not result.Gold.
  if (store.Pending().empty())
    co_return;
  const RewardPayout payout = co_await store.PayAllAsync();
  engine::ReactiveProperty<int>& gold = PlayerObserver::Instance().Gold;
  // Adds what the payout confirmed, which may include other stages' rewards and so differ from
  // result.Gold.
  gold.SetValue(gold.Value() + static_cast<int>(payout.PaidGold));
  // Checked after the gold is added, so rewards that did go through still count. A repeat win has
  // Gold 0 and never throws here, even if its stage's old reward is still pending.
  if (result.Gold > 0 && store.Pending().contains(stagePrefsDto_.GetClearDataKeyName()))
    throw engine::BackendError(
        engine::BackendError::Code::Unavailable,
        "初回クリア報酬を支払えませんでした: " + stagePrefsDto_.GetClearDataKeyName());
}
