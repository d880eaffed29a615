// Collection and field names of the documents the service reads and writes itself, and the
// internal records clients never reach.
#pragma once

#include <string_view>

namespace backend::records {

inline constexpr std::string_view kUsers = "users";
inline constexpr std::string_view kStatus = "status";
inline constexpr std::string_view kRewardDeposits = "rewardDeposits";
inline constexpr std::string_view kBattleHistories = "battleHistories";
inline constexpr std::string_view kSettings = "settings";
inline constexpr std::string_view kSettingsId = "1";

// Token hash -> {"uid", "createdAt"}.
inline constexpr std::string_view kAccounts = "_accounts";
// Defender uid -> {"uid" (the attacker holding the lock), "lockedAt"}.
inline constexpr std::string_view kLocks = "_locks";
// Deposit id -> {"uid", "opponentUid", "state", "createdAt", "lockedAt", and once consumed
// "rank", "gold", "consumedAt"}.
inline constexpr std::string_view kDeposits = "_deposits";
// "{uid}:{connectionId}" -> {"uid", "instance", "expiresAt"}.
inline constexpr std::string_view kPresence = "_presence";

inline constexpr std::string_view kDepositOpen = "open";
inline constexpr std::string_view kDepositConsumed = "consumed";
inline constexpr std::string_view kDepositExpired = "expired";

inline constexpr int kDefaultRank = 500;

}  // namespace backend::records
