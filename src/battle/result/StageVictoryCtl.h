// The stage battle's outcome: a victory keeps the best stars per stage and pays the stage's
// gold on its first clear; a defeat only shows the dialog.
//
// The first-clear gold is recorded as a pending reward before the clear record is written,
// so a failed backend update is paid on the next round (the next victory or start-up) instead
// of being lost; the backend applies each reward once, and the gold it confirmed is added to
// the player record.
#pragma once

#include <functional>

#include "battle/result/BaseVictoryCtl.h"
#include "battle/result/BattleResultDto.h"
#include "storage/prefs/StagePrefsDto.h"

class BattleResultDialogCtl;

class StageVictoryCtl : public BaseVictoryCtl {
 public:
  // `onRequestReview` (may be empty) runs on the first clear of a wave-5 or wave-10 stage.
  StageVictoryCtl(BattleResultDialogCtl& battleResultDialogCtl, StagePrefsDto stagePrefsDto,
                  std::function<void()> onRequestReview);

  // Saves the record, opens the win dialog, pays the first-clear gold, then completes the
  // dialog. A failed payment throws (the reward stays pending, the dialog keeps waiting).
  engine::Task<void> SaveAsync(int star) override;
  engine::Task<void> LoseAsync(DefeatReason reason) override;

 private:
  // The outcome of a victory with `star` stars against the stored records; saves what is new.
  BattleResultDto Record(int star);
  // Pays every pending reward; throws when the gold of this victory stays unpaid.
  engine::Task<void> PayRewardsAsync(BattleResultDto result);

  BattleResultDialogCtl* battleResultDialogCtl_;
  StagePrefsDto stagePrefsDto_;
  std::function<void()> onRequestReview_;
};
