// Every shipped fortress comes to rest on its own: with nothing launched, all its pieces are
// asleep a few seconds after it is built. A piece pressed between two fixed things never settles
// and keeps its whole pile awake (and stepped) for the length of the battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/plan/BattleSim.h"
#include "battle/plan/SimInputs.h"
#include "gamedata/StageSettingSO.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/FormatMod.h"

namespace {

constexpr double kSettleSeconds = 5.0;

std::vector<std::string> ShippedStages() {
  std::vector<std::string> stages;
  for (const StageNumber& stage : StageSettingSO::Load().Stages())
    stages.push_back(FormatMod::StageName(stage));
  return stages;
}

// Watches the fortress from the frame it appears; names the pieces still awake once it has had
// its time to settle.
class SettleProbe {
 public:
  void AfterFrame(engine::Engine& engine) {
    const engine::GameObject* fortress = engine.scenes().activeScene().Find("Fortress");
    if (!fortress || fortress->children().empty())
      return;
    const double now = engine.time().fixedTime();
    if (!builtAt_)
      builtAt_ = now;
    if (now < *builtAt_ + kSettleSeconds)
      return;
    pieces_ = 0;
    for (const engine::GameObject* piece : fortress->children()) {
      const auto* body = piece->GetComponent<engine::Rigidbody2D>();
      if (!body)
        continue;
      ++pieces_;
      if (body->IsAwake())
        restless_.push_back(Describe(*piece));
    }
    throw Checked{};
  }

  bool checked() const { return pieces_ > 0; }
  int pieces() const { return pieces_; }
  const std::vector<std::string>& restless() const { return restless_; }

  struct Checked {};

 private:
  static std::string Describe(const engine::GameObject& piece) {
    const engine::Vector3 p = piece.transform().position();
    return piece.name() + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
  }

  std::optional<double> builtAt_;
  int pieces_ = 0;
  std::vector<std::string> restless_;
};

class ShippedFortressSettles : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedFortressSettles, WithinSecondsOfBeingBuilt) {
  SimSetup setup = ResolveSimInputs({.stage = GetParam()});
  setup.plan = LaunchPlan();
  SettleProbe probe;
  setup.afterFrame = [&probe](engine::Engine& engine) { probe.AfterFrame(engine); };
  try {
    RunBattleSim(setup);
  } catch (const SettleProbe::Checked&) {
  }
  ASSERT_TRUE(probe.checked()) << "the fortress was never built";
  std::string moving;
  for (const std::string& piece : probe.restless())
    moving += "\n  " + piece;
  EXPECT_TRUE(probe.restless().empty()) << probe.restless().size() << " of " << probe.pieces()
                                        << " pieces are still awake:" << moving;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ShippedFortressSettles, ::testing::ValuesIn(ShippedStages()),
                         [](const auto& info) {
                           std::string name = "Stage" + info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
