// What a battle mode does with the outcome the result judge decided: record a victory and its
// stars, or take a defeat. Exactly one of the two runs per battle.
#pragma once

#include "battle/result/DefeatReason.h"
#include "platform/core/Task.h"

class BaseVictoryCtl {
 public:
  BaseVictoryCtl() = default;
  BaseVictoryCtl(const BaseVictoryCtl&) = delete;
  BaseVictoryCtl& operator=(const BaseVictoryCtl&) = delete;
  virtual ~BaseVictoryCtl() = default;

  // The battle was won with `star` stars (1 + destroyed mini crystals).
  virtual engine::Task<void> SaveAsync(int star) = 0;
  virtual engine::Task<void> LoseAsync(DefeatReason reason) = 0;
};
