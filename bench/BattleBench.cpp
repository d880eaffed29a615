// Whole battles through the real scene, headless, against raw Box2D stepping the same world and
// against Box2D's own step in the battle: the hardest stage for its full length with the whole
// production and with nothing launched, a stress fight of 400 blocks and 300 units, and the
// cost of a battle against the size of the fortress.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "RawWorldMirror.h"
#include "battle/plan/BattleSim.h"
#include "gamedata/StageSettingSO.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

StagePrefsDto HardestStage() {
  const StageSettingSO stages = StageSettingSO::Load();
  const MaxStageSetting& last = stages.MaxStageSettingList.back();
  return {.Level = last.Level, .Wave = last.MaxWave};
}

UnitProductionDictEntity Barbarians(int count) {
  return {{AbsUnitMeta::ID_BARBARIAN, {AbsUnitMeta::ID_BARBARIAN, count}}};
}

// The last tick's b2World::Step in the engine's world (a frame holds at most one tick).
double OwnStepSeconds(engine::Engine& engine) {
  return engine.GetSystem<engine::PhysicsWorld>().box2d().GetProfile().step / 1000.0;
}

// The raw world beside the battle: after every engine tick it takes the engine's bodies and
// velocities, then steps once; only its steps are timed.
class RawShadow {
 public:
  void AfterFrame(engine::Engine& engine) {
    const std::int64_t tick = engine.time().fixedStepCount();
    if (!mirror_) {
      mirror_.emplace(engine.GetSystem<engine::PhysicsWorld>());
      stepped_ = tick;
    }
    if (stepped_ < tick)
      ownStepSeconds_ += OwnStepSeconds(engine);
    for (; stepped_ < tick; ++stepped_) {
      mirror_->Sync();
      const auto start = Clock::now();
      mirror_->Step();
      seconds_ += Seconds(Clock::now() - start);
      bodies_ = std::max(bodies_, mirror_->bodyCount());
    }
  }
  double seconds() const { return seconds_; }
  // Box2D's own step in the battle's world, as Box2D times it.
  double ownStepSeconds() const { return ownStepSeconds_; }
  int peakBodies() const { return bodies_; }

 private:
  std::optional<bench::RawWorldMirror> mirror_;
  std::int64_t stepped_ = 0;
  double seconds_ = 0.0;
  double ownStepSeconds_ = 0.0;
  int bodies_ = 0;
};

SimSetup HardestStageSetup() {
  SimSetup setup;
  const StagePrefsDto stage = HardestStage();
  setup.label = std::to_string(stage.Level) + "-" + std::to_string(stage.Wave);
  setup.options.stage = stage;
  setup.options.production = Barbarians(55);
  return setup;
}

// (a) and (b): the full battle, then the same battle again beside its raw shadow.
void BM_FullBattleOnHardestStage(benchmark::State& state) {
  engine::log::SetQuiet(true);
  SimReport report;
  double wall = 0.0;
  double raw = 0.0;
  double ownStep = 0.0;
  int bodies = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    report = RunBattleSim(HardestStageSetup());
    const double seconds = Seconds(Clock::now() - start);
    state.SetIterationTime(seconds);
    wall += seconds;

    RawShadow shadow;
    SimSetup shadowed = HardestStageSetup();
    shadowed.afterFrame = [&shadow](engine::Engine& engine) { shadow.AfterFrame(engine); };
    RunBattleSim(shadowed);
    raw += shadow.seconds();
    ownStep += shadow.ownStepSeconds();
    bodies = shadow.peakBodies();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["wall_s"] = wall / runs;
  state.counters["raw_box2d_s"] = raw / runs;
  state.counters["ratio_to_raw"] = wall / raw;
  state.counters["own_step_s"] = ownStep / runs;
  state.counters["ratio_to_own_step"] = wall / ownStep;
  state.counters["ticks"] = static_cast<double>(report.figures.ticks);
  state.counters["launched"] = report.figures.launched;
  state.counters["peak_bodies"] = bodies;
  state.counters["peak_rss_mb"] = PeakRssMegabytes();
  state.SetLabel(report.ToJsonLine());
}

// Awake dynamic bodies in the engine's world.
int AwakeBodies(engine::Engine& engine) {
  int awake = 0;
  for (b2Body* body = engine.GetSystem<engine::PhysicsWorld>().box2d().GetBodyList(); body;
       body = body->GetNext())
    if (body->GetType() == b2_dynamicBody && body->IsAwake())
      ++awake;
  return awake;
}

// The hardest stage for its full length with nothing launched: the fortress settles in its first
// seconds, so what is left is the engine's own cost of a battle; awake_at_end counts the bodies
// the physics still steps when the clock runs out (0 for a fortress at rest).
void BM_IdleBattleOnHardestStage(benchmark::State& state) {
  engine::log::SetQuiet(true);
  double wall = 0.0;
  double raw = 0.0;
  int awakeAtEnd = 0;
  for (auto _ : state) {
    SimSetup setup = HardestStageSetup();
    setup.plan = LaunchPlan();
    const auto start = Clock::now();
    RunBattleSim(setup);
    const double seconds = Seconds(Clock::now() - start);
    state.SetIterationTime(seconds);
    wall += seconds;

    RawShadow shadow;
    SimSetup shadowed = setup;
    shadowed.afterFrame = [&shadow, &awakeAtEnd](engine::Engine& engine) {
      shadow.AfterFrame(engine);
      awakeAtEnd = AwakeBodies(engine);
    };
    RunBattleSim(shadowed);
    raw += shadow.seconds();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["wall_s"] = wall / runs;
  state.counters["raw_box2d_s"] = raw / runs;
  state.counters["ratio_to_raw"] = wall / raw;
  state.counters["awake_at_end"] = awakeAtEnd;
}

// A fortress of `count` sand blocks in columns over the defending side's area, in the editor's
// orientation (the generator mirrors it onto the left).
CraftEntity BlockField(int count) {
  constexpr int COLUMNS = 20;
  constexpr int SAND_ID = 3;
  CraftEntity craft;
  for (int i = 0; i < count; ++i) {
    const float x = 1.6f + 0.6f * static_cast<float>(i % COLUMNS);
    const float y = -2.7f + 0.55f * static_cast<float>(i / COLUMNS);
    craft.CraftItems.push_back({.Id = SAND_ID, .Position = {x, y, 0.0f}});
  }
  craft.MiniCrystals = {{4.0f, 3.0f, 0.0f}, {9.5f, 3.0f, 0.0f}};
  return craft;
}

// Every unit launched in the first seconds, one tap per frame.
LaunchPlan QuickLaunches(int count) {
  std::vector<LaunchStep> steps;
  for (int i = 0; i < count; ++i)
    steps.push_back({.t = 0.5 + 0.04 * i,
                     .unitId = AbsUnitMeta::ID_BARBARIAN,
                     .point = {-4.0f + static_cast<float>(i % 5), 1.0f + 0.3f * (i % 3)},
                     .hold = 0.0});
  return LaunchPlan(std::move(steps));
}

// Over a window of ticks once every unit is out: the engine's frames (game logic and physics,
// nothing drawn) against the raw world following it, stepped as often.
class StressWindow {
 public:
  StressWindow(double startSeconds, std::int64_t ticks) : start_(startSeconds), ticks_(ticks) {}

  void AfterFrame(engine::Engine& engine) {
    const auto frameEnd = Clock::now();
    const std::int64_t tick = engine.time().fixedStepCount();
    if (!mirror_ && engine.time().fixedTime() >= start_) {
      mirror_.emplace(engine.GetSystem<engine::PhysicsWorld>());
      firstTick_ = stepped_ = tick;
    } else if (mirror_ && !done()) {
      engineSeconds_ += Seconds(frameEnd - lastFrameEnd_);
      if (stepped_ < tick) {
        const b2Profile& own = engine.GetSystem<engine::PhysicsWorld>().box2d().GetProfile();
        ownStepSeconds_ += own.step / 1000.0;
        ownToiSeconds_ += own.solveTOI / 1000.0;
      }
      for (; stepped_ < tick; ++stepped_) {
        mirror_->Sync();
        const auto start = Clock::now();
        mirror_->Step();
        rawSeconds_ += Seconds(Clock::now() - start);
        rawToiSeconds_ += mirror_->profile().solveTOI / 1000.0;
      }
      bodies_ = mirror_->bodyCount();
    }
    lastFrameEnd_ = Clock::now();
  }

  bool done() const { return mirror_ && stepped_ - firstTick_ >= ticks_; }
  double engineTickSeconds() const { return engineSeconds_ / static_cast<double>(ticks_); }
  double rawTickSeconds() const { return rawSeconds_ / static_cast<double>(ticks_); }
  double ownStepTickSeconds() const { return ownStepSeconds_ / static_cast<double>(ticks_); }
  double ownToiTickSeconds() const { return ownToiSeconds_ / static_cast<double>(ticks_); }
  double rawToiTickSeconds() const { return rawToiSeconds_ / static_cast<double>(ticks_); }
  int bodies() const { return bodies_; }

 private:
  double start_;
  std::int64_t ticks_;
  std::optional<bench::RawWorldMirror> mirror_;
  std::int64_t firstTick_ = 0;
  std::int64_t stepped_ = 0;
  Clock::time_point lastFrameEnd_;
  double engineSeconds_ = 0.0;
  double rawSeconds_ = 0.0;
  double ownStepSeconds_ = 0.0;
  double ownToiSeconds_ = 0.0;
  double rawToiSeconds_ = 0.0;
  int bodies_ = 0;
};

struct WindowMeasured {};

// (c): 400 blocks and 300 units: game logic plus physics per tick against the raw step.
void BM_StressBattleTick(benchmark::State& state) {
  engine::log::SetQuiet(true);
  constexpr int BLOCKS = 400;
  constexpr int UNITS = 300;
  double engineTick = 0.0;
  double rawTick = 0.0;
  double ownStep = 0.0;
  double ownToi = 0.0;
  double rawToi = 0.0;
  int bodies = 0;
  for (auto _ : state) {
    // The last tap is at 12.5 s after the battle is ready; measure 5 s from 16 s of game time.
    StressWindow window(16.0, 250);
    SimSetup setup;
    setup.label = "stress";
    setup.options.craft = BlockField(BLOCKS);
    setup.options.enemyLevels = StageLevelEntity{};
    setup.options.production = Barbarians(UNITS);
    setup.plan = QuickLaunches(UNITS);
    setup.afterFrame = [&window](engine::Engine& engine) {
      window.AfterFrame(engine);
      if (window.done())
        throw WindowMeasured{};  // no need to fight on
    };
    try {
      RunBattleSim(setup);
    } catch (const WindowMeasured&) {
    }
    if (!window.done()) {
      state.SkipWithError("the stress battle ended before its window");
      return;
    }
    state.SetIterationTime(window.engineTickSeconds());
    engineTick += window.engineTickSeconds();
    rawTick += window.rawTickSeconds();
    ownStep += window.ownStepTickSeconds();
    ownToi += window.ownToiTickSeconds();
    rawToi += window.rawToiTickSeconds();
    bodies = window.bodies();
  }
  state.counters["engine_tick_us"] = engineTick / state.iterations() * 1e6;
  state.counters["raw_tick_us"] = rawTick / state.iterations() * 1e6;
  state.counters["ratio_to_raw"] = engineTick / rawTick;
  state.counters["own_step_us"] = ownStep / state.iterations() * 1e6;
  state.counters["own_toi_us"] = ownToi / state.iterations() * 1e6;
  state.counters["raw_toi_us"] = rawToi / state.iterations() * 1e6;
  state.counters["bodies"] = bodies;
}

// What the counted run of a battle sees each tick: Box2D's own step, the awake bodies and the
// contacts the step works on.
struct TickLoad {
  std::int64_t ticks = 0;
  double ownStepSeconds = 0.0;
  double awakeBodies = 0.0;
  double contacts = 0.0;
  double awakeTimesContacts = 0.0;

  void AfterFrame(engine::Engine& engine, std::int64_t& seenTick) {
    const std::int64_t tick = engine.time().fixedStepCount();
    if (tick == seenTick)
      return;
    seenTick = tick;
    const int awake = AwakeBodies(engine);
    const int touching = engine.GetSystem<engine::PhysicsWorld>().box2d().GetContactCount();
    ++ticks;
    ownStepSeconds += OwnStepSeconds(engine);
    awakeBodies += awake;
    contacts += touching;
    awakeTimesContacts += static_cast<double>(awake) * touching;
  }
};

// (d): the cost of a battle against the size of the fortress: the default launches of 55
// barbarians at fortresses of 50 to 400 blocks (the stress scene's packing). Each size is
// fought twice: timed alone, then counted tick by tick (same battle, same seed).
void BM_BattleByFortressSize(benchmark::State& state) {
  engine::log::SetQuiet(true);
  const int blocks = static_cast<int>(state.range(0));
  double wall = 0.0;
  TickLoad load;
  for (auto _ : state) {
    SimSetup setup;
    setup.label = std::to_string(blocks) + " blocks";
    setup.options.craft = BlockField(blocks);
    setup.options.enemyLevels = StageLevelEntity{};
    setup.options.production = Barbarians(55);
    const auto start = Clock::now();
    RunBattleSim(setup);
    const double seconds = Seconds(Clock::now() - start);
    state.SetIterationTime(seconds);
    wall += seconds;

    std::int64_t seenTick = 0;
    setup.afterFrame = [&load, &seenTick](engine::Engine& engine) {
      load.AfterFrame(engine, seenTick);
    };
    RunBattleSim(setup);
  }
  const double runs = static_cast<double>(state.iterations());
  const double ticks = static_cast<double>(load.ticks);
  state.counters["wall_s"] = wall / runs;
  state.counters["own_step_s"] = load.ownStepSeconds / runs;
  state.counters["ticks"] = ticks / runs;
  state.counters["awake_bodies"] = load.awakeBodies / ticks;
  state.counters["contacts"] = load.contacts / ticks;
  state.counters["awake_x_contacts"] = load.awakeTimesContacts / ticks;
  state.counters["ns_per_awake_x_contact"] = wall / runs / (load.awakeTimesContacts / runs) * 1e9;
}

}  // namespace

BENCHMARK(BM_BattleByFortressSize)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(400);
BENCHMARK(BM_FullBattleOnHardestStage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_IdleBattleOnHardestStage)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_StressBattleTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2);
