/*
 * Builds player-facing strings from numbers and names, without keeping any state. The public
 * methods are mostly thin wrappers over the local helpers, so a change in Plain, Ratio,
 * GroupedByThousands or Truncated affects every text that shares it.
 */
#include "shell/FormatMod.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace {

std::string Plain(int value) {
  return fmt::format("{}", value);
}

std::string Ratio(int value, int maxValue) {
  return fmt::format("{}/{}", value, maxValue);
}

std::string GroupedByThousands(std::int64_t value) {
  std::string digits = fmt::format("{}", value);
  // The sign is not a digit: skipping it gives "-123,456" instead of "-,123,456".
  const std::size_t firstDigit = value < 0 ? 1 : 0;
  // Works from the right, so earlier insertions do not shift later positions: 1234567 becomes
  // 1234,567 at cut 7, then 1,234,567 at cut 4, and stops at cut 1.
  for (std::size_t cut = digits.size(); cut > firstDigit + 3; cut -= 3)
    digits.insert(cut - 3, 1, ',');
  return digits;
}

int Truncated(const char* what, double value) {
  const double whole = std::trunc(value);
  // Checked while still a double, because casting a value outside int's range is undefined; the
  // negated form also catches NaN. Truncating first lets 2147483647.9 pass as 2147483647.
  if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
    throw std::out_of_range(fmt::format("{}: {} does not fit an int", what, value));
  return static_cast<int>(whole);
}

}  // namespace

std::string FormatMod::Budget(int value, int maxValue) {
  return Ratio(value, maxValue);
}
std::string FormatMod::TotalUnitCost(int value, int maxValue) {
  return Ratio(value, maxValue);
}
std::string FormatMod::UnitCost(int value) {
  return Plain(value);
}
std::string FormatMod::BlockCost(int value) {
  return Plain(value);
}
std::string FormatMod::Gem(int value) {
  return Plain(value);
}
std::string FormatMod::Rank(int value) {
  return Plain(value);
}
std::string FormatMod::Level(int value) {
  return Plain(value);
}

std::string FormatMod::StageName(int level, int wave) {
  return fmt::format("{}-{}", level, wave);
}

std::string FormatMod::UnitProductionQuantity(int quantity) {
  return fmt::format("\u00d7{}", quantity);
}

std::string FormatMod::BattleTime(double seconds) {
  constexpr double kLongest = 1e15;  // far beyond any battle, well inside a long long
  // NaN and infinities fail this comparison and throw, as does any magnitude from 1e15 up.
  if (!(std::fabs(seconds) < kLongest))
    throw std::invalid_argument(fmt::format("BattleTime: {} is not a time in seconds", seconds));
  // Rounding up keeps "0:01" showing until the time has fully run out; 59.2 becomes 60 and shows
  // as "1:00".
  const long long whole = seconds > 0.0 ? static_cast<long long>(std::ceil(seconds)) : 0;
  return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

std::string FormatMod::Gold(std::int64_t value) {
  return GroupedByThousands(value);
}
std::string FormatMod::GoldLong(std::int64_t value) {
  return "G" + GroupedByThousands(value);
}

int FormatMod::ToRankInt(double value) {
  return Truncated("ToRankInt", value);
}
int FormatMod::ToGoldInt(double value) {
  return Truncated("ToGoldInt", value);
}

std::string FormatMod::VictoryAndDefeatRank(int victoryRank, int defeatRank) {
  return fmt::format("{} / <color=\"red\">{}</color>", victoryRank, defeatRank);
}

std::string FormatMod::PlayerName(std::string_view value) {
  return value.empty() ? std::string("Unknown") : std::string(value);
}

std::string FormatMod::EnemyPlayerNames(std::string_view enemyName, std::string_view playerName) {
  return fmt::format("<color=#ff6347>{}</color> VS <color=#87cefa>{}</color>", enemyName,
                     playerName);
}
