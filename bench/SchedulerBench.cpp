// The cost of a frame with many coroutines waiting on delays, a few of them due each frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Cancellation.h"
#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Task.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

// The loop has no exit of its own: it depends on the token handed to each Delay to end the
// waiting.
engine::Task<void> Tick(double period, engine::CancellationToken token) {
  for (;;)
    co_await engine::Delay(period, token);
}

void BM_FrameWithWaitingCoroutines(benchmark::State& state) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine.AddSystem<engine::Scheduler>();
  engine::CancellationTokenSource stop;
  const int count = static_cast<int>(state.range(0));
  // Periods run from 0.5 to 1.499 and repeat after 1000 coroutines, so the wake-ups spread over
  // many frames instead of falling together.
  for (int i = 0; i < count; ++i)
    Tick(0.5 + 0.001 * (i % 1000), stop.Token()).Forget();
  for (auto _ : state)
    engine.RunFrame();
  stop.Cancel();
  // Untimed: a last frame after the cancel, run while the scheduler and the engine still exist.
  engine.RunFrame();
  state.counters["coroutines"] = count;
}
BENCHMARK(BM_FrameWithWaitingCoroutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
