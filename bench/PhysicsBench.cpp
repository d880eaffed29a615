// The engine's physics tick against raw Box2D stepping the same 500-box pile.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "PhysicsPile.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// 500 boxes in 25 columns make 20 rows.
constexpr int kBodies = 500;
constexpr int kColumns = 25;
constexpr int kTicksPerEpisode = 200;  // four seconds: the fall, the impact and the settling
constexpr float kStep = engine::PhysicsWorld::kStepSeconds;

using Clock = std::chrono::steady_clock;

// The same pile straight on Box2D: same shapes, mass 1, default friction, 8/3 iterations.
std::unique_ptr<b2World> BuildRawPile() {
  auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
  b2BodyDef floorDef;
  floorDef.position.Set(bench::kFloorCenter.x, bench::kFloorCenter.y);
  b2PolygonShape floorShape;
  // SetAsBox takes half extents: the 200 by 1 floor becomes 100 by 0.5, and with its centre at y =
  // -0.5 its top lies at y = 0.
  floorShape.SetAsBox(bench::kFloorSize.x / 2, bench::kFloorSize.y / 2);
  world->CreateBody(&floorDef)->CreateFixture(&floorShape, 0.0f);
  b2PolygonShape boxShape;
  boxShape.SetAsBox(bench::kBoxSize / 2, bench::kBoxSize / 2);
  b2FixtureDef boxFixture;
  boxFixture.shape = &boxShape;
  // Box2D derives mass from density times area, so the inverse of the area gives mass 1: 1 / 0.81
  // is about 1.235.
  boxFixture.density = 1.0f / (bench::kBoxSize * bench::kBoxSize);
  boxFixture.friction = 0.4f;
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Box 30 is in row 1, column 5, and starts at x = 5 - 12 + 0.3 = -6.7, y = 2.
    engine::Vector2 p = bench::PilePosition(i, kColumns);
    def.position.Set(p.x, p.y);
    def.angularDamping = 0.05f;
    // CreateFixture clones the shape, so one local shape and fixture definition can serve every
    // box and go out of scope afterwards.
    world->CreateBody(&def)->CreateFixture(&boxFixture);
  }
  return world;
}

double RawEpisodeSeconds() {
  std::unique_ptr<b2World> world = BuildRawPile();
  // The clock starts after the pile is built, and the value is taken before the world is
  // destroyed, so only the steps are timed.
  auto start = Clock::now();
  for (int tick = 0; tick < kTicksPerEpisode; ++tick)
    world->Step(kStep, 8, 3);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Mirrors RawEpisodeSeconds with the same box positions and tick count. It calls FixedStep
// directly rather than running whole frames, which keeps the rest of the frame loop out of the
// comparison.
double EngineEpisodeSeconds() {
  engine::HeadlessPlatform platform(kStep);
  engine::Engine engine(platform);
  engine::PhysicsWorld& physics = engine.AddSystem<engine::PhysicsWorld>();
  bench::BuildEnginePile(engine.scenes().activeScene(), kBodies, kColumns);
  auto start = Clock::now();
  for (int tick = 0; tick < kTicksPerEpisode; ++tick)
    physics.FixedStep();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ReportTick(benchmark::State& state, double seconds, int episodes) {
  // Averages over all ticks, in microseconds: 3 episodes taking 1.2 s are 600 ticks, so 2000 us
  // each.
  state.counters["tick_us"] = seconds / (episodes * kTicksPerEpisode) * 1e6;
}

void BM_RawBox2DPileTick(benchmark::State& state) {
  double total = 0.0;
  for (auto _ : state) {
    double seconds = RawEpisodeSeconds();
    // Hands the library the episode's own timing in place of its clock, which would also count
    // building the pile. This depends on UseManualTime in the registration below.
    state.SetIterationTime(seconds);
    total += seconds;
  }
  ReportTick(state, total, static_cast<int>(state.iterations()));
}

void BM_EnginePhysicsPileTick(benchmark::State& state) {
  double total = 0.0;
  for (auto _ : state) {
    double seconds = EngineEpisodeSeconds();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  ReportTick(state, total, static_cast<int>(state.iterations()));
}

// Both worlds in the same run, alternating, so the ratio sees the same machine state.
void BM_EnginePhysicsOverRawBox2D(benchmark::State& state) {
  double engineTotal = 0.0;
  double rawTotal = 0.0;
  for (auto _ : state) {
    double raw = RawEpisodeSeconds();
    double engine = EngineEpisodeSeconds();
    state.SetIterationTime(raw + engine);
    rawTotal += raw;
    engineTotal += engine;
  }
  int episodes = static_cast<int>(state.iterations());
  state.counters["raw_tick_us"] = rawTotal / (episodes * kTicksPerEpisode) * 1e6;
  state.counters["engine_tick_us"] = engineTotal / (episodes * kTicksPerEpisode) * 1e6;
  // Both totals cover the same number of ticks, so they divide directly; 1.0 would mean the engine
  // adds nothing to the raw step.
  state.counters["ratio"] = engineTotal / rawTotal;
}

}  // namespace

BENCHMARK(BM_RawBox2DPileTick)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePhysicsPileTick)->UseManualTime()->Unit(benchmark::kMillisecond);
// The longer minimum time averages the ratio over more pairs of episodes.
BENCHMARK(BM_EnginePhysicsOverRawBox2D)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
