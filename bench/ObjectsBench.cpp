// The cost of the frame loop over many live objects with an empty Update.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

class Idle : public engine::Component {
 public:
  void Update() override {}
};

void BM_FrameWith10000IdleObjects(benchmark::State& state) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine::Scene& scene = engine.scenes().activeScene();
  const int count = static_cast<int>(state.range(0));
  // Objects are built before the timed loop, so the figure holds frames only.
  for (int i = 0; i < count; ++i)
    scene.CreateObject("Idle").AddComponent<Idle>();
  engine.RunFrame();  // Start runs once
  for (auto _ : state)
    engine.RunFrame();
  state.counters["objects"] = count;
  // kIsRate divides by the elapsed seconds and kInvert flips the result, leaving milliseconds per
  // frame: 500 iterations in 2 s give 0.5 / 2 = 0.25, inverted 4 ms.
  state.counters["ms_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10000IdleObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy1000Objects(benchmark::State& state) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine::Scene& scene = engine.scenes().activeScene();
  // One iteration is 1000 rounds of create, add and destroy plus a single frame, so the reported
  // time includes that frame and is not a cost per object.
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      engine::GameObject& go = scene.CreateObject("Tmp");
      go.AddComponent<Idle>();
      scene.Destroy(go);
    }
    engine.RunFrame();
  }
}
BENCHMARK(BM_CreateAndDestroy1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
