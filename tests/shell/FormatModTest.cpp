/*
 * Pins the exact text FormatMod gives for costs, ranks, times, gold and player names, and the
 * exceptions for numbers it cannot show. The first test is a table of finished results compared
 * with their expected strings; the second calls the functions with impossible values and looks for
 * the value in the message.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/FormatMod.h"

namespace {
// StageName takes this type although it is local to the test, so it works on whatever has a Level
// and a Wave.
struct Stage {
  int Level;
  int Wave;
};
}  // namespace

TEST(FormatMod, GivesTheExactTexts) {
  struct Case {
    const char* call;
    std::string actual;
    std::string expected;
  };
  // The calls run while the table is built, before the first comparison. BattleTime rounds up to
  // whole seconds: 59.2 becomes 60 and shows 1:00, 60.01 becomes 61 and shows 1:01, while -0.4
  // becomes zero without a minus sign. The conversions to int cut toward zero instead, so -7.9
  // gives -7. Gold groups digits without counting the sign, so -999 gets no comma.
  const std::vector<Case> cases = {
      {"Budget(120, 300)", FormatMod::Budget(120, 300), "120/300"},
      {"TotalUnitCost(0, 45)", FormatMod::TotalUnitCost(0, 45), "0/45"},
      {"UnitCost(35)", FormatMod::UnitCost(35), "35"},
      {"BlockCost(1200)", FormatMod::BlockCost(1200), "1200"},
      {"Gem(0)", FormatMod::Gem(0), "0"},
      {"Rank(-12)", FormatMod::Rank(-12), "-12"},
      {"Level(7)", FormatMod::Level(7), "7"},
      {"StageName(3-2)", FormatMod::StageName(Stage{3, 2}), "3-2"},
      {"UnitProductionQuantity(4)", FormatMod::UnitProductionQuantity(4), "\u00d74"},
      {"BattleTime(0)", FormatMod::BattleTime(0), "0:00"},
      {"BattleTime(59.2)", FormatMod::BattleTime(59.2), "1:00"},
      {"BattleTime(60)", FormatMod::BattleTime(60), "1:00"},
      {"BattleTime(60.01)", FormatMod::BattleTime(60.01), "1:01"},
      {"BattleTime(9.5)", FormatMod::BattleTime(9.5), "0:10"},
      {"BattleTime(180)", FormatMod::BattleTime(180), "3:00"},
      {"BattleTime(-0.4)", FormatMod::BattleTime(-0.4), "0:00"},
      {"Gold(0)", FormatMod::Gold(0), "0"},
      {"Gold(999)", FormatMod::Gold(999), "999"},
      {"Gold(1000)", FormatMod::Gold(1000), "1,000"},
      {"Gold(-1234567)", FormatMod::Gold(-1234567), "-1,234,567"},
      {"Gold(-999)", FormatMod::Gold(-999), "-999"},
      {"GoldLong(1234567)", FormatMod::GoldLong(1234567), "G1,234,567"},
      {"GoldLong(100000)", FormatMod::GoldLong(100000), "G100,000"},
      {"ToRankInt(12.9)", std::to_string(FormatMod::ToRankInt(12.9)), "12"},
      {"ToGoldInt(-7.9)", std::to_string(FormatMod::ToGoldInt(-7.9)), "-7"},
      {"VictoryAndDefeatRank(15, 8)", FormatMod::VictoryAndDefeatRank(15, 8),
       "15 / <color=\"red\">8</color>"},
      {"PlayerName(\"\")", FormatMod::PlayerName(""), "Unknown"},
      {"PlayerName(\"Aki\")", FormatMod::PlayerName("Aki"), "Aki"},
      {"EnemyPlayerNames(Rival, Aki)", FormatMod::EnemyPlayerNames("Rival", "Aki"),
       "<color=#ff6347>Rival</color> VS <color=#87cefa>Aki</color>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.call;
}

TEST(FormatMod, RejectsNumbersItCannotShowNamingThem) {
  // Takes each call as a lambda, so that it runs inside the try block. A call that returns
  // normally is a failure too.
  auto expectNamed = [](auto call, const std::string& value) {
    try {
      call();
      ADD_FAILURE() << "no exception for " << value;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(value), std::string::npos) << e.what();
    }
  };
  // 3e10 is beyond a 32-bit int, whose maximum is 2147483647, and has to be written out in full
  // digits, not as 3e+10. NaN compares false with every number, so a plain range comparison would
  // not catch it.
  expectNamed([] { FormatMod::ToGoldInt(3e10); }, "30000000000");
  expectNamed([] { FormatMod::ToRankInt(std::numeric_limits<double>::quiet_NaN()); }, "nan");
  expectNamed([] { FormatMod::BattleTime(std::numeric_limits<double>::infinity()); }, "inf");
}
