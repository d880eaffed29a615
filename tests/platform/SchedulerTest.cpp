// The main-thread scheduler in the real loop: when waits resume, in which order, cancellation,
// posts from other threads, scene loads, and shutdown with coroutines still waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/TaskProbe.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Task.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// Builds a journal entry from the label, the current frame number and an "f" inside a physics
// tick: "fixed" in a tick of frame 2 becomes "fixed@2f". The clock is read at the call, so it must
// be called at the moment the event happens.
std::string At(const std::string& what) {
  const Time& time = Time::Get();
  return what + "@" + std::to_string(time.frameCount()) + (time.inFixedTimeStep() ? "f" : "");
}

// Writes what happened at which frame ("f": inside a physics tick).
Task<void> Note(Journal& journal, std::string label, SchedulerWait wait) {
  // The wait stands inside the try because cancellation arrives as an exception from co_await;
  // caught here, it becomes a journal entry and the task still ends normally.
  try {
    co_await wait;
    journal.push_back(At(label));
  } catch (const OperationCanceledException&) {
    journal.push_back(At(label + " canceled"));
  }
}

// Marks where Update and LateUpdate fall in a frame, so the coroutine entries in the same journal
// can be placed before, between or after them.
class FrameRecorder : public Component {
 public:
  explicit FrameRecorder(Journal& journal) : journal_(journal) {}
  void Update() override { journal_.push_back(At("update")); }
  void LateUpdate() override { journal_.push_back(At("late")); }

 private:
  Journal& journal_;
};

// Member order matters: the engine is built on the platform, and `scheduler` refers to the system
// just added to that engine. `journal` is declared last and so goes away first; nothing may write
// to it while the engine shuts down.
struct SchedulerFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  Scheduler& scheduler = engine.AddSystem<Scheduler>();
  Journal journal;
  Scene& scene() { return engine.scenes().activeScene(); }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame();
  }
};

// The part before the first wait runs inside the call itself, which is why "begin" carries frame
// 0. The second NextFrame is awaited from within a physics tick and still means the following
// frame, not the Update of the frame the tick belongs to.
Task<void> Sequence(Journal& journal) {
  journal.push_back(At("begin"));
  co_await NextFrame();
  journal.push_back(At("next frame"));
  co_await WaitForFixedUpdate();
  journal.push_back(At("fixed"));
  co_await NextFrame();
  journal.push_back(At("next frame"));
}

}  // namespace

TEST_F(SchedulerFixture, ContinuationsResumeAfterUpdateNextFrameAndFixedTickAsAwaited) {
  scene().CreateObject("Recorder").AddComponent<FrameRecorder>(journal);
  Task<void> sequence = Sequence(journal);
  RunFrames(3);
  // At 60 frames a second the first physics tick falls in frame 2.
  EXPECT_EQ(journal, (Journal{"begin@0", "update@1", "next frame@1", "late@1", "fixed@2f",
                              "update@2", "late@2", "update@3", "next frame@3", "late@3"}));
  // The last wait ended in frame 3, so the coroutine has run to its end.
  EXPECT_TRUE(sequence.IsCompleted());
}

TEST(SchedulerOrder, DelaysResumeByDueTimeThenInAwaitOrderAtAnyFrameLength) {
  struct Case {
    double frameSeconds;
    Journal expected;
  };
  // At 60 frames a second 0.1 s is frame 6, 0.2 s frame 12 and 0.3 s frame 18. A 0.5 s frame
  // passes the four due times at once, so there the order can come only from sorting.
  const Case cases[] = {
      {1.0 / 60.0, {"0.1 a@6", "0.1 b@6", "0.2@12", "0.3@18"}},
      {0.5, {"0.1 a@1", "0.1 b@1", "0.2@1", "0.3@1"}},  // all due in the first frame
  };
  for (const Case& c : cases) {
    // A fresh platform and engine for each case start the frame count at 0 again, which the
    // expected numbers rely on.
    HeadlessPlatform p(c.frameSeconds);
    Engine e(p);
    e.AddSystem<Scheduler>();
    Journal notes;
    std::vector<Task<void>> waits;
    // The longest delay is awaited first, so plain await order would give a different journal; the
    // two 0.1 s waits show that equal due times keep their await order.
    waits.push_back(Note(notes, "0.3", Delay(0.3)));
    waits.push_back(Note(notes, "0.1 a", Delay(0.1)));
    waits.push_back(Note(notes, "0.2", Delay(0.2)));
    waits.push_back(Note(notes, "0.1 b", Delay(0.1)));
    for (int frame = 0; frame < 20; ++frame)
      e.RunFrame();
    EXPECT_EQ(notes, c.expected) << "frames of " << c.frameSeconds << " s";
  }
}

TEST_F(SchedulerFixture, EachDelayRunsOnItsOwnClock) {
  // Half speed, and real time stalls 0.9 s before frame 1 (game time takes at most 1/3 s).
  engine.time().SetTimeScale(0.5);
  // Frame 1 then lasts 0.9 + 1/60 s in real time. The stall is added before the waits begin and
  // still counts towards the real one.
  platform.AdvanceRealtime(0.9);
  Task<void> waits[] = {Note(journal, "game", Delay(1.0)),
                        Note(journal, "unscaled", DelayUnscaled(1.0)),
                        Note(journal, "real", DelayRealtime(1.0))};
  RunFrames(110);
  // Real: 0.9 + 6/60 = 1 s at frame 6. Unscaled: 1/3 s in frame 1 plus 40/60 makes 1 s at frame
  // 41. Game: half of 1/3 + 100/60 is 1 s at frame 101.
  EXPECT_EQ(journal, (Journal{"real@6", "unscaled@41", "game@101"}));
}

TEST_F(SchedulerFixture, WaitUntilIsCheckedEveryFrameAndRethrowsTheConditionsException) {
  int checks = 0;
  bool open = false;
  // The condition holds references to `checks` and `open`, so both must outlive the wait.
  Task<void> gate = Note(journal, "open", WaitUntil([&] {
                           ++checks;
                           return open;
                         }));
  RunFrames(3);
  EXPECT_EQ(checks, 4) << "once when awaited, then each frame";
  // Changing the flag between frames resumes nothing by itself; the check in frame 4 finds it.
  open = true;
  engine.RunFrame();
  EXPECT_EQ(journal, (Journal{"open@4"}));

  int calls = 0;
  // The lambda object is gone after this statement while its coroutine still waits. That works
  // because it captures nothing and takes the wait as a parameter, which lives in the coroutine
  // frame.
  Task<void> broken = [](SchedulerWait wait) -> Task<void> { co_await wait; }(WaitUntil([&] {
    // Call 1 comes at the await, call 2 in the next frame and call 3, which throws, in the frame
    // after that.
    if (++calls == 3)
      throw std::runtime_error("condition failed");
    return false;
  }));
  RunFrames(1);
  EXPECT_FALSE(broken.IsCompleted());
  engine.RunFrame();
  // The exception does not come out of RunFrame; the task keeps it until Result is asked.
  EXPECT_THROW(broken.Result(), std::runtime_error);
}

TEST_F(SchedulerFixture, CancelledWaitsEndOnTheNextStepNotInsideCancel) {
  struct Case {
    const char* label;
    std::function<SchedulerWait(CancellationToken)> wait;
  };
  // None of these waits can end by itself in the two frames run below: the delays last 10 s, the
  // condition stays false, and the other two are cancelled before a frame runs.
  const Case cases[] = {
      {"delay", [](CancellationToken t) { return Delay(10.0, t); }},
      {"realtime", [](CancellationToken t) { return DelayRealtime(10.0, t); }},
      {"next frame", [](CancellationToken t) { return NextFrame(t); }},
      {"fixed", [](CancellationToken t) { return WaitForFixedUpdate(t); }},
      {"until", [](CancellationToken t) { return WaitUntil([] { return false; }, t); }},
  };
  CancellationTokenSource source;
  std::vector<Task<void>> waits;
  for (const Case& c : cases)
    waits.push_back(Note(journal, c.label, c.wait(source.Token())));
  source.Cancel();
  EXPECT_TRUE(journal.empty()) << "nothing resumes inside Cancel";
  // Frame 1 has no physics tick, so the fixed wait is still missing from the journal here and ends
  // in the tick of frame 2.
  engine.RunFrame();
  // By due time: the waits without one are due when they were awaited.
  EXPECT_EQ(journal, (Journal{"next frame canceled@1", "until canceled@1", "delay canceled@1",
                              "realtime canceled@1"}));
  engine.RunFrame();
  EXPECT_EQ(journal.back(), "fixed canceled@2f");
  // Cancelled waits must leave the scheduler too, not stay listed until their due time.
  EXPECT_EQ(scheduler.waitingCount(), 0u);

  // With a token already cancelled the co_await throws at once.
  Task<void> late = Note(journal, "late", Delay(1.0, source.Token()));
  // The entry is there without another frame, still numbered 2.
  EXPECT_EQ(journal.back(), "late canceled@2");
}

namespace {
// Walks every 0.1 s until its object is destroyed; touches nothing of `this` after a wait ends
// in cancellation.
class Walker : public Component {
 public:
  explicit Walker(Journal& journal) : journal_(journal) {}
  // Forget gives up the task handle, so nothing outside can stop the walk; the destroy token ends
  // it.
  void Start() override { Walk(journal_).Forget(); }
  int steps = 0;

 private:
  // The journal comes in as a parameter although `journal_` exists: after a cancellation the
  // component may be gone, and reading the member would go through a dead `this`.
  Task<void> Walk(Journal& journal) {
    // Fetched once, before the first wait, while the object surely exists.
    CancellationToken token = DestroyToken(gameObject());
    try {
      for (;;) {
        co_await Delay(0.1, token);
        // Reached only when the delay ended normally, so `this` is still there to be changed.
        ++steps;
      }
    } catch (const OperationCanceledException&) {
      journal.push_back(At("walker canceled"));
    }
  }
  Journal& journal_;
};
}  // namespace

TEST_F(SchedulerFixture, DestroyingTheOwnerCancelsItsWaitsInsteadOfResumingThem) {
  GameObject& object = scene().CreateObject("Walker");
  Walker& walker = object.AddComponent<Walker>(journal);
  // 13 frames are about 0.217 s: room for two waits of 0.1 s, not for a third.
  RunFrames(13);
  EXPECT_EQ(walker.steps, 2);

  CancellationToken token = DestroyToken(object);
  scene().Destroy(object);
  EXPECT_FALSE(token.IsCancellationRequested()) << "the object lives until the frame ends";
  // The object goes at the end of this frame, the 14th. From here on `object` and `walker` refer
  // to something destroyed and must not be read.
  engine.RunFrame();
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(journal.empty());
  // The walk ends in frame 15, one frame after its token was cancelled; the other frames show that
  // nothing more is written.
  RunFrames(30);
  EXPECT_EQ(journal, (Journal{"walker canceled@15"}));
  EXPECT_EQ(scheduler.waitingCount(), 0u);
}

TEST_F(SchedulerFixture, PostFromAnotherThreadRunsOnTheMainThreadDuringFrameUpdate) {
  constexpr int kPosts = 2000;
  const std::thread::id mainThread = std::this_thread::get_id();
  // Plain ints are enough for both counters as long as the posts run on the main thread, which is
  // what the test checks.
  int received = 0;
  int onOtherThreads = 0;
  TaskCompletionSource<int> allReceived;
  Task<int> awaited = [](Task<int> total) -> Task<int> {
    co_return co_await total;
  }(allReceived.Task());

  // Holds the worker back until the main thread is about to run frames, so that posting and
  // running overlap.
  std::atomic<bool> go{false};
  std::thread worker([&] {
    while (!go)
      std::this_thread::yield();
    for (int i = 1; i <= kPosts; ++i) {
      // `i` is copied because the loop goes on changing it; the rest is captured by reference and
      // lives until after the join.
      scheduler.Post([&, i] {
        if (std::this_thread::get_id() != mainThread)
          ++onOtherThreads;
        // The result is the number carried by the post that ran last. It equals kPosts only if the
        // last one posted also ran last.
        if (++received == kPosts)
          allReceived.SetResult(i);
      });
    }
  });
  go = true;
  // Frames run while the worker posts.
  for (int frame = 0; received < kPosts && frame < 1'000'000; ++frame)
    engine.RunFrame();
  worker.join();
  // After the join nothing more is posted, so this frame can run what is still queued before the
  // counts are read.
  engine.RunFrame();
  EXPECT_EQ(received, kPosts);
  EXPECT_EQ(onOtherThreads, 0);
  EXPECT_EQ(awaited.Result(), kPosts);
}

TEST_F(SchedulerFixture, SceneLoadIsAwaitableAndRethrowsTheBuildersError) {
  engine.scenes().Register("Arena", [](Scene& s) { s.CreateObject("Floor"); });
  engine.scenes().Register("Broken", [](Scene&) { throw std::runtime_error("no floor"); });
  auto enter = [](Task<void> load) -> Task<std::string> {
    co_await load;
    // The scene's name is read right after the wait, so "Arena@2" shows that the new scene is
    // already active when the awaiting code goes on.
    co_return At(SceneManager::Get().activeScene().name());
  };
  Task<std::string> arena = enter(Await(engine.scenes().LoadSceneAsync("Arena")));
  RunFrames(2);
  EXPECT_EQ(arena.Result(), "Arena@2");

  Task<void> broken = Await(engine.scenes().LoadSceneAsync("Broken"));
  RunFrames(2);
  // The builder's exception ends up in the task and does not break the frame that ran the load.
  EXPECT_THROW(broken.Result(), std::runtime_error);
}

namespace {
Task<void> WaitLong(int* alive, bool* resumed) {
  TaskProbe probe(alive);
  co_await Delay(100.0);
  *resumed = true;
}

// Adds a second coroutine frame that waits on the first, so shutdown has a chain to free and not
// just one frame.
Task<void> AwaitWaitLong(int* alive, bool* resumed) {
  TaskProbe probe(alive);
  co_await WaitLong(alive, resumed);
  *resumed = true;
}
}  // namespace

TEST(SchedulerShutdown, CoroutinesStillWaitingAreDestroyedWithoutResuming) {
  int alive = 0;
  bool resumed = false;
  // Declared outside the block so that the handle outlives the engine: the frames must be freed by
  // the shutdown, not by this task's destructor.
  Task<void> kept;
  {
    HeadlessPlatform platform;
    Engine engine(platform);
    engine.AddSystem<Scheduler>();
    kept = AwaitWaitLong(&alive, &resumed);
    engine.RunFrame();
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(kept.IsCompleted());
}

// A loop waiting on another thread goes on as soon as the expected completion is posted, and
// does not wait at all while none is expected.
TEST_F(SchedulerFixture, WaitForPostWakesOnTheExpectedPostAndDoesNotWaitForNone) {
  const auto start = std::chrono::steady_clock::now();
  // Returns false well before its 5 s limit; the bound of 2.5 s below leaves room for a slow
  // machine.
  EXPECT_FALSE(scheduler.WaitForPost(std::chrono::milliseconds(5000)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500))
      << "nothing was expected";
  // Announced before the thread starts; otherwise the wait could begin first, find nothing
  // expected and return false.
  scheduler.ExpectPost();
  std::thread poster([this] { scheduler.PostExpected([] {}); });
  EXPECT_TRUE(scheduler.WaitForPost(std::chrono::milliseconds(5000)));
  poster.join();
  // Waiting does not take the post out of the queue; the next frame runs it, and after that the
  // same call returns false.
  EXPECT_TRUE(scheduler.WaitForPost(std::chrono::milliseconds(0))) << "still queued";
  engine.RunFrame();
  EXPECT_FALSE(scheduler.WaitForPost(std::chrono::milliseconds(0)));
}
