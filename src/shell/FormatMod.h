// The one place that turns numbers and names into the texts shown to the player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class FormatMod {
 public:
  // "value/maxValue"
  static std::string Budget(int value, int maxValue);
  static std::string TotalUnitCost(int value, int maxValue);
  // Plain digits.
  static std::string UnitCost(int value);
  static std::string BlockCost(int value);
  static std::string Gem(int value);
  static std::string Rank(int value);
  static std::string Level(int value);
  // "level-wave" of any stage record with Level and Wave.
  template <class Stage>
  static std::string StageName(const Stage& stage) {
    return StageName(stage.Level, stage.Wave);
  }
  static std::string StageName(int level, int wave);
  // "×quantity"
  static std::string UnitProductionQuantity(int quantity);
  // "m:ss" of the seconds rounded up; a negative time shows as "0:00".
  // Throws std::invalid_argument for a time that is not a finite number.
  static std::string BattleTime(double seconds);
  // Digits grouped by thousands with commas ("1,234,567"); GoldLong adds a leading "G".
  static std::string Gold(std::int64_t value);
  static std::string GoldLong(std::int64_t value);
  // Truncated toward zero; throws std::out_of_range for a value no int can hold.
  static int ToRankInt(double value);
  static int ToGoldInt(double value);
  // victoryRank + " / <color=\"red\">" + defeatRank + "</color>"
  static std::string VictoryAndDefeatRank(int victoryRank, int defeatRank);
  // The name, or "Unknown" when it is empty.
  static std::string PlayerName(std::string_view value);
  // The opponent's name in tomato, "VS", the player's in light sky blue.
  static std::string EnemyPlayerNames(std::string_view enemyName, std::string_view playerName);
};
