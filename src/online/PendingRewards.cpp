/*
 * Keeps owed stage rewards in a JSON file and pays them through the backend. The store holds no
 * list in memory: Add and Remove each read the file through Pending, change the map and write it
 * back whole. PayAllAsync walks a snapshot and removes entries one at a time, so an interrupted
 * round leaves the rest on disk.
 */
#include "online/PendingRewards.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "online/FirestoreAPI.h"
#include "platform/Backend.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace {

constexpr int FORMAT_VERSION = 1;

[[noreturn]] void ThrowUnreadable(const std::filesystem::path& path) {
  throw std::runtime_error("unreadable pending rewards: " + path.string());
}

PendingReward RewardFromJson(const nlohmann::json& json, const std::filesystem::path& path) {
  if (!json.is_object() || !json.contains("Gold") || !json["Gold"].is_number_integer() ||
      !json.contains("PaymentId") || !json["PaymentId"].is_string())
    ThrowUnreadable(path);
  return {json["Gold"].get<std::int64_t>(), json["PaymentId"].get<std::string>()};
}

}  // namespace

PendingRewardStore::PendingRewardStore()
    : PendingRewardStore(engine::Files::StorageDir() / FILE_NAME) {}

PendingRewardStore::PendingRewardStore(std::filesystem::path path) : path_(std::move(path)) {}

bool PendingRewardStore::Add(const std::string& stageKey, std::int64_t gold) {
  // Read before the gold check, so an unreadable record throws even when there is nothing to add.
  std::map<std::string, PendingReward> rewards = Pending();
  if (gold <= 0 || rewards.contains(stageKey))
    return false;
  // The id follows from the stage key alone: "3_2" gives "stage_reward:3_2". Recording a stage
  // again after its removal reuses the id, which the backend does not pay twice.
  rewards.emplace(stageKey, PendingReward{gold, PAYMENT_ID_PREFIX + stageKey});
  Save(rewards);
  return true;
}

std::map<std::string, PendingReward> PendingRewardStore::Pending() const {
  if (!engine::Files::Exists(path_))
    return {};
  // With exceptions off, bad JSON parses to a discarded value, which fails the is_object test
  // below.
  nlohmann::json json = nlohmann::json::parse(engine::Files::ReadFile(path_), nullptr, false);
  if (!json.is_object() || !json.contains("Rewards") || !json["Rewards"].is_object())
    ThrowUnreadable(path_);
  std::map<std::string, PendingReward> rewards;
  for (const auto& [key, value] : json["Rewards"].items())
    rewards.emplace(key, RewardFromJson(value, path_));
  return rewards;
}

engine::Task<RewardPayout> PendingRewardStore::PayAllAsync() {
  RewardPayout payout;
  std::map<std::string, PendingReward> rewards = Pending();
  // Counts down per removal: with three rewards and a failure on the second, the round returns 2.
  payout.Remaining = rewards.size();
  for (const auto& [key, reward] : rewards) {
    bool applied = false;
    try {
      applied = co_await FirestoreAPI::UpdateGoldOnceAsync(reward.Gold, reward.PaymentId);
    } catch (const engine::BackendError& e) {
      engine::log::Warn("未払いの報酬を支払えませんでした: {} ({})", key, e.what());
      co_return payout;
    }
    // Removed even when not applied, since that answer means the id was paid earlier; its gold
    // then stays out of PaidGold.
    Remove(key);
    --payout.Remaining;
    if (applied)
      payout.PaidGold += reward.Gold;
  }
  co_return payout;
}

engine::Task<RewardPayout> PendingRewardStore::AddAndPayAsync(std::string stageKey,
                                                              std::int64_t gold) {
  // The result is ignored: a reward recorded earlier is still paid by this round.
  Add(stageKey, gold);
  co_return co_await PayAllAsync();
}

void PendingRewardStore::Save(const std::map<std::string, PendingReward>& rewards) const {
  nlohmann::json list = nlohmann::json::object();
  for (const auto& [key, reward] : rewards)
    list[key] = {{"Gold", reward.Gold}, {"PaymentId", reward.PaymentId}};
  std::filesystem::create_directories(path_.parent_path());
  engine::Files::WriteFileAtomic(
      path_, nlohmann::json{{"Version", FORMAT_VERSION}, {"Rewards", list}}.dump());
}

void PendingRewardStore::Remove(const std::string& stageKey) const {
  // Reads the file again rather than using the round's snapshot, so rewards added during an await
  // survive.
  std::map<std::string, PendingReward> rewards = Pending();
  rewards.erase(stageKey);
  Save(rewards);
}
