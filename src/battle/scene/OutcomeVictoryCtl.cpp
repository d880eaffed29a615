/*
 * Both endings record the outcome first, then either await the inner handler and return, or open
 * the dialog and complete it themselves.
 */
#include "battle/scene/OutcomeVictoryCtl.h"

#include "battle/result/BattleResultDialogCtl.h"
#include "battle/result/BattleResultDto.h"
#include "battle/scene/BattleOptions.h"

engine::Task<void> OutcomeVictoryCtl::SaveAsync(int star) {
  // Assigned before any co_await, so the outcome already stands while the inner handler is
  // suspended.
  BattleOutcome::Last() = {.IsFinished = true, .IsWin = true, .Star = star};
  if (inner_) {
    co_await inner_->SaveAsync(star);
    co_return;
  }
  battleResultDialogCtl_->OpenWin(BattleResultDto{.Star = star});
  battleResultDialogCtl_->Complete();
}

engine::Task<void> OutcomeVictoryCtl::LoseAsync(DefeatReason reason) {
  BattleOutcome::Last() = {.IsFinished = true, .IsWin = false, .Star = 0};
  if (inner_) {
    co_await inner_->LoseAsync(reason);
    co_return;
  }
  battleResultDialogCtl_->OpenLose(reason);
  battleResultDialogCtl_->Complete();
}
