/*
 * RunBattleSim swaps in the battle's options, seeds the random numbers and lets FightBattle run
 * the scene frame by frame until an outcome appears or the time limit is reached. Options, outcome
 * and battle state are shared by the whole process, so battles must run one after another.
 */
#include "battle/plan/BattleSim.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "battle/StateObserver.h"
#include "battle/plan/PlanPlayer.h"
#include "battle/scene/SetupCtl.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameRandom.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "shell/GameScenes.h"

namespace {

constexpr const char* BATTLE_SCENE = "Battle";

// Puts the options of the previous battle back when the simulation ends.
class ScopedBattleOptions {
 public:
  explicit ScopedBattleOptions(const BattleOptions& options) : saved_(BattleOptions::Current()) {
    BattleOptions::Current() = options;
    // Overrides whatever the caller's options say.
    BattleOptions::Current().saveResult = false;
    // A finished outcome left from an earlier battle would end the frame loop before its first
    // frame.
    BattleOutcome::Last() = {};
  }
  ~ScopedBattleOptions() { BattleOptions::Current() = saved_; }
  ScopedBattleOptions(const ScopedBattleOptions&) = delete;
  ScopedBattleOptions& operator=(const ScopedBattleOptions&) = delete;

 private:
  BattleOptions saved_;
};

double RoundedSeconds(double seconds) {
  // Keeps three decimals: 12.34567 becomes 12.346.
  return std::round(seconds * 1000.0) / 1000.0;
}

}  // namespace

std::string SimReport::ToJsonLine() const {
  // The ordered variant writes keys in the order they are added; the plain one would sort them by
  // name.
  nlohmann::ordered_json line;
  line["stage"] = label;
  line["result"] = victory ? "victory" : "defeat";
  line["stars"] = stars;
  line["elapsedSeconds"] = RoundedSeconds(figures.elapsedSeconds);
  line["ticks"] = figures.ticks;
  line["launched"] = figures.launched;
  line["unitsAlive"] = figures.unitsAlive;
  line["crystalHp"] = figures.crystalHp;
  line["miniCrystalsDestroyed"] = figures.miniCrystalsDestroyed;
  line["blocksDestroyed"] = figures.blocksDestroyed;
  return line.dump();
}

namespace {

SimReport FightBattle(const SimSetup& setup) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine::InstallAppSystems(engine);
  RegisterGameScenes(engine.scenes());
  engine::Scene& scene = engine.scenes().LoadScene(BATTLE_SCENE);
  PlanPlayer::Attach(scene, setup.plan);
  // Plan player and recorder are attached before the first frame, so none runs without them.
  const BattleRecorder& recorder = BattleRecorder::Attach(scene);

  // The limit counts virtual frames, so a slow machine does not change the result.
  const auto frameLimit =
      static_cast<std::int64_t>(SIM_TIME_LIMIT / engine::HeadlessPlatform::kFrameSeconds);
  for (std::int64_t frame = 0; frame < frameLimit && !BattleOutcome::Last().IsFinished; ++frame) {
    engine.RunFrame();
    if (setup.afterFrame)
      setup.afterFrame(engine);
  }

  // Checked first, so that a failed preparation is not reported as a battle that took too long.
  if (!recorder.IsReady())
    throw SimError("the battle could not start (its preparation failed; see the log)");
  // The figures are needed as well as the outcome, because the report below reads them
  // unconditionally.
  if (!BattleOutcome::Last().IsFinished || !recorder.Figures())
    throw SimError("the battle did not end within " +
                   std::to_string(static_cast<int>(SIM_TIME_LIMIT)) + " s");
  const BattleOutcome& outcome = BattleOutcome::Last();
  // Figures are copied here, since the scene and its recorder do not outlive this function.
  return {.label = setup.label,
          .victory = outcome.IsWin,
          .stars = outcome.IsWin ? outcome.Star : 0,
          .figures = *recorder.Figures()};
}

}  // namespace

SimReport RunBattleSim(const SimSetup& setup) {
  // The destructor restores the previous options on a throw as well as on a normal return.
  ScopedBattleOptions options(setup.options);
  // As at application start: fresh metas, the player's levels on the ally kinds.
  SetupCtl::Init();
  // Seeded after Init, so nothing done there can shift the battle's random sequence.
  engine::GameRandom::Seed(setup.seed);
  try {
    SimReport report = FightBattle(setup);
    // Nothing of the finished battle's scene may be reached through the battle state any more.
    StateObserver::Reset();
    return report;
  } catch (...) {
    // The engine is already torn down here by unwinding, so the state is reset after the scene, as
    // on success.
    StateObserver::Reset();
    throw;
  }
}
