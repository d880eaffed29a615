/*
 * Runs whole simulated battles and checks the reports they return. Inputs are resolved from a
 * stage name, the production is then replaced by a fixed number of barbarians, and the setup goes
 * to RunBattleSim. One parameterised test covers each stage in the settings and checks relations
 * that hold for a win or a loss, while the others pin repeatability and two ways to lose without
 * launching anything.
 */
#include "battle/plan/BattleSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/plan/SimInputs.h"
#include "gamedata/StageSettingSO.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "shell/FormatMod.h"

namespace {

UnitProductionDictEntity Barbarians(int count) {
  return {{AbsUnitMeta::ID_BARBARIAN, {AbsUnitMeta::ID_BARBARIAN, count}}};
}

// Overwrites whatever production the resolver chose, so a stored record cannot change the outcome.
SimSetup StageSetup(const std::string& stage, int barbarians = 55) {
  SimSetup setup = ResolveSimInputs({.stage = stage});
  setup.options.production = Barbarians(barbarians);
  return setup;
}

std::vector<std::string> ShippedStages() {
  std::vector<std::string> stages;
  for (const StageNumber& stage : StageSettingSO::Load().Stages())
    stages.push_back(FormatMod::StageName(stage));
  return stages;
}

class ShippedStageSim : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedStageSim, FightsItsDefaultPlanToAnEnd) {
  const SimReport report = RunBattleSim(StageSetup(GetParam()));
  SCOPED_TRACE(report.ToJsonLine());
  EXPECT_EQ(report.label, GetParam());
  EXPECT_GT(report.figures.launched, 0);
  EXPECT_LE(report.figures.launched, 55);
  EXPECT_GT(report.figures.ticks, 0);
  EXPECT_LE(report.figures.elapsedSeconds, 180.1);
  if (report.victory) {
    // One star for the crystal and one for each mini crystal broken, so two broken give 3.
    EXPECT_EQ(report.stars, 1 + report.figures.miniCrystalsDestroyed);
    EXPECT_EQ(report.figures.crystalHp, 0);
  } else {
    EXPECT_EQ(report.stars, 0);
    EXPECT_GT(report.figures.crystalHp, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ShippedStageSim, ::testing::ValuesIn(ShippedStages()),
                         [](const auto& info) {
                           std::string name = "Stage" + info.param;
                           // googletest allows only letters, digits and underscores in these
                           // names, so 1-3 becomes Stage1_3.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(BattleSimTest, TheSameInputsGiveTheSameLine) {
  const std::string first = RunBattleSim(StageSetup("1-3")).ToJsonLine();
  EXPECT_EQ(RunBattleSim(StageSetup("1-3")).ToJsonLine(), first);
}

TEST(BattleSimTest, WithoutUnitsTheBattleIsLostOnTheFirstJudgedTick) {
  const SimReport report = RunBattleSim(StageSetup("1-1", 0));
  EXPECT_FALSE(report.victory);
  EXPECT_EQ(report.figures.ticks, 1);
  EXPECT_EQ(report.figures.launched, 0);
  EXPECT_LT(report.figures.elapsedSeconds, 0.05);
}

TEST(BattleSimTest, APlanThatNeverLaunchesLosesWhenTheClockRunsOut) {
  SimSetup setup = StageSetup("1-1");
  // A plan that is set but empty, unlike an unset one, which stands for the default plan.
  setup.plan = LaunchPlan();
  const SimReport report = RunBattleSim(setup);
  EXPECT_FALSE(report.victory);
  EXPECT_GT(report.figures.elapsedSeconds, 180.0);
  EXPECT_LT(report.figures.elapsedSeconds, 180.1);
  EXPECT_EQ(report.figures.launched, 0);
  EXPECT_EQ(report.figures.unitsAlive, 0);
  EXPECT_EQ(report.figures.blocksDestroyed, 0);
}

}  // namespace
