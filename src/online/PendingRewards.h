// First-clear rewards not yet paid on the backend, kept in a local record so that a failed
// gold update is paid later instead of lost.
//
// The record is written before the payment is tried, and a reward leaves it only after the
// backend confirmed the payment. The backend applies each payment id at most once, so a reward
// that was paid but not yet removed (a lost reply, the app killed in between) is confirmed
// without paying again and then removed: every reward is paid exactly once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/Task.h"

struct PendingReward {
  std::int64_t Gold = 0;
  std::string PaymentId;
  bool operator==(const PendingReward&) const = default;
};

// What one payment round did.
struct RewardPayout {
  // Gold the backend applied in this round (to add to the player record).
  std::int64_t PaidGold = 0;
  // Rewards still unpaid after it.
  std::size_t Remaining = 0;
};

class PendingRewardStore {
 public:
  static constexpr const char* FILE_NAME = "pending_rewards.json";
  static constexpr const char* PAYMENT_ID_PREFIX = "stage_reward:";

  // The record at Files::StorageDir()/FILE_NAME.
  PendingRewardStore();
  explicit PendingRewardStore(std::filesystem::path path);

  // Records the reward of the stage `stageKey` ("{level}_{wave}") and saves the record. Nothing
  // changes when that stage has a reward recorded already or `gold` is not positive; returns
  // whether it was added. Throws std::runtime_error for an unreadable record (left as it is).
  bool Add(const std::string& stageKey, std::int64_t gold);
  // The unpaid rewards by stage key.
  std::map<std::string, PendingReward> Pending() const;

  // Pays every recorded reward into the signed-in player's user document
  // (FirestoreAPI::UpdateGoldOnceAsync), each removed once the backend confirmed it. A backend
  // failure ends the round and keeps the rest for the next one (it is logged, not thrown); a
  // failed local save is thrown. Rounds may overlap: the backend pays each id once.
  engine::Task<RewardPayout> PayAllAsync();
  // A stage's first clear: records its reward, then pays every recorded one. The store must
  // outlive the task.
  engine::Task<RewardPayout> AddAndPayAsync(std::string stageKey, std::int64_t gold);

  const std::filesystem::path& path() const { return path_; }

 private:
  void Save(const std::map<std::string, PendingReward>& rewards) const;
  void Remove(const std::string& stageKey) const;

  std::filesystem::path path_;
};
