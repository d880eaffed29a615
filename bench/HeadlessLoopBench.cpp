// The whole headless frame (input, one physics tick, updates, drawing nothing) with 100 boxes.
#include <benchmark/benchmark.h>

#include <memory>

#include "PhysicsPile.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

constexpr int kBodies = 100;
constexpr int kColumns = 10;
constexpr int kFramesPerEpisode = 250;  // five seconds of game time

void BM_HeadlessLoopWith100Bodies(benchmark::State& state) {
  std::unique_ptr<engine::HeadlessPlatform> platform;
  std::unique_ptr<engine::Engine> engine;
  int frame = kFramesPerEpisode;
  for (auto _ : state) {
    if (frame == kFramesPerEpisode) {
      // A fresh pile every episode, so the bodies keep falling rather than sleeping.
      state.PauseTiming();
      engine.reset();
      platform = std::make_unique<engine::HeadlessPlatform>(engine::PhysicsWorld::kStepSeconds);
      engine = std::make_unique<engine::Engine>(*platform);
      engine->AddSystem<engine::PhysicsWorld>();
      bench::BuildEnginePile(engine->scenes().activeScene(), kBodies, kColumns);
      frame = 0;
      state.ResumeTiming();
    }
    engine->RunFrame();
    ++frame;
  }
  state.counters["ticks_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_HeadlessLoopWith100Bodies)->Unit(benchmark::kMicrosecond);
