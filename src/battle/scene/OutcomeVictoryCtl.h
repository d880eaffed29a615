// Reports the outcome of the scene's battle (BattleOutcome::Last) before handing it to the mode's
// own handler. Without one nothing is saved or paid: the result dialog only shows the outcome,
// which is how a simulated battle ends.
#pragma once

#include <memory>

#include "battle/result/BaseVictoryCtl.h"

class BattleResultDialogCtl;

class OutcomeVictoryCtl : public BaseVictoryCtl {
 public:
  OutcomeVictoryCtl(std::shared_ptr<BaseVictoryCtl> inner,
                    BattleResultDialogCtl& battleResultDialogCtl)
      : inner_(std::move(inner)), battleResultDialogCtl_(&battleResultDialogCtl) {}

  engine::Task<void> SaveAsync(int star) override;
  engine::Task<void> LoseAsync(DefeatReason reason) override;

 private:
  std::shared_ptr<BaseVictoryCtl> inner_;
  BattleResultDialogCtl* battleResultDialogCtl_;
};
