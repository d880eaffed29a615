// Tasks on their own, driven by completion sources: ordering, results, exceptions, lifetime.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/TaskProbe.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// The journal is held by reference and must outlive the frame, while the input task is taken by
// value so that the frame owns it. A negative value throws after "inner after" is written, so that
// entry shows the body did resume before it failed.
Task<int> Inner(Journal& journal, Task<int> input) {
  journal.push_back("inner before");
  int value = co_await input;
  journal.push_back("inner after");
  if (value < 0)
    throw std::runtime_error("negative input " + std::to_string(value));
  co_return value * 2;
}

// Awaits Inner, so one source drives two nested frames. An input of 20 becomes 40 in Inner and 41
// here. If Inner fails, its exception comes out of the co_await and "outer after" is never
// written.
Task<int> Outer(Journal& journal, Task<int> input) {
  journal.push_back("outer before");
  int value = co_await Inner(journal, std::move(input));
  journal.push_back("outer after");
  co_return value + 1;
}

// The probe is a local of the coroutine, so *alive goes up when the body starts and down when the
// frame's locals are destroyed, whether the body ended or was dropped while suspended. *resumed
// tells these two apart.
Task<void> Probe(int* alive, Task<void> gate, bool* resumed) {
  TaskProbe probe(alive);
  co_await gate;
  *resumed = true;
}

// Collects the messages passed to the unobserved-exception handler. The handler captures this
// fixture, so the previous one has to be put back before the fixture is destroyed.
struct TaskUnobserved : ::testing::Test {
  std::vector<std::string> reported;
  UnobservedExceptionHandler previous;
  void SetUp() override {
    previous = SetUnobservedExceptionHandler([this](std::exception_ptr error) {
      try {
        // An exception_ptr can't be read directly; rethrowing it is the way to reach its message.
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reported.push_back(e.what());
      }
    });
  }
  void TearDown() override { SetUnobservedExceptionHandler(previous); }
};

}  // namespace

TEST(Task, RunsUntilItsFirstSuspensionAndResumesWhenTheResultArrives) {
  Journal journal;
  TaskCompletionSource<int> source;
  Task<int> outer = Outer(journal, source.Task());
  journal.push_back("caller");
  // "caller" comes last because both bodies run inside the call to Outer until they reach a source
  // that has no result yet.
  EXPECT_EQ(journal, (Journal{"outer before", "inner before", "caller"}));
  EXPECT_FALSE(outer.IsCompleted());
  // Asking for a result too early throws instead of waiting for it.
  EXPECT_THROW(outer.Result(), std::logic_error);

  // The waiting frames resume inside SetResult: Inner returns 40, Outer 41, and both journal
  // entries are there when the call returns.
  source.SetResult(20);
  EXPECT_EQ(journal,
            (Journal{"outer before", "inner before", "caller", "inner after", "outer after"}));
  ASSERT_TRUE(outer.IsCompleted());
  EXPECT_EQ(outer.Result(), 41);
}

TEST(Task, ExceptionTravelsThroughTwoAwaitsToTheOuterTask) {
  Journal journal;
  TaskCompletionSource<int> source;
  Task<int> outer = Outer(journal, source.Task());
  // The exception is kept in Inner's task, rethrown at Outer's co_await and kept again in the
  // outer task. SetResult itself doesn't throw.
  source.SetResult(-3);
  EXPECT_TRUE(outer.IsFaulted());
  EXPECT_EQ(journal.back(), "inner after") << "the outer body stops at its co_await";
  try {
    outer.Result();
    FAIL() << "expected the inner exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "negative input -3");
  }

  // A source's exception is rethrown the same way, and so is one thrown before any suspension.
  TaskCompletionSource<int> failing;
  Task<int> viaSource = Outer(journal, failing.Task());
  failing.SetException(std::make_exception_ptr(std::out_of_range("no such key 'k'")));
  EXPECT_THROW(viaSource.Result(), std::out_of_range);
  // The input is already complete, so nothing suspends and Inner throws while Outer is still being
  // called. The exception must still land in the task and not escape from that call, which stands
  // outside EXPECT_THROW.
  Task<int> early = Outer(journal, Task<int>::FromResult(-1));
  EXPECT_THROW(early.Result(), std::runtime_error);
}

TEST(Task, AwaitedOnceOnly) {
  Task<int> done = Task<int>::FromResult(5);
  // Takes the task by reference so that both co_awaits use the same handle. The second one throws
  // logic_error inside the coroutine, which is why the error shows up in result and not at the
  // call.
  auto twice = [](Task<int>& task) -> Task<int> {
    int first = co_await task;
    int second = co_await task;
    co_return first + second;
  };
  Task<int> result = twice(done);
  EXPECT_THROW(result.Result(), std::logic_error);
  EXPECT_THROW(Task<int>().IsCompleted(), std::logic_error) << "an empty handle";
}

TEST(Task, DroppedTaskRunsToTheEndAndFreesItsFrame) {
  int alive = 0;
  bool resumed = false;
  TaskCompletionSource<void> gate;
  { Task<void> dropped = Probe(&alive, gate.Task(), &resumed); }
  EXPECT_EQ(alive, 1) << "the frame lives on without its handle";
  gate.SetResult();
  EXPECT_TRUE(resumed);
  EXPECT_EQ(alive, 0);

  // Kept handle: the frame goes at the end of the body all the same; the result stays.
  TaskCompletionSource<void> gate2;
  // resumed is already true from the first half, so this half relies on the counter and the kept
  // result.
  Task<void> kept = Probe(&alive, gate2.Task(), &resumed);
  gate2.SetResult();
  EXPECT_EQ(alive, 0);
  EXPECT_NO_THROW(kept.Result());
}

TEST(Task, AbandonedSourceDestroysItsWaitersWithoutResumingThem) {
  int alive = 0;
  bool resumed = false;
  Task<void> outer;
  {
    // The source lives in this inner block so that it is destroyed, still without a result, while
    // outer is alive.
    TaskCompletionSource<void> gate;
    // Everything the coroutine needs is passed as a parameter, which its frame keeps. Captures
    // would stay in the lambda object, which is gone at the end of this block.
    auto chain = [](int* counter, Task<void> inner, bool* reached) -> Task<void> {
      TaskProbe probe(counter);
      co_await Probe(counter, std::move(inner), reached);
      *reached = true;
    };
    outer = chain(&alive, gate.Task(), &resumed);
    // One probe belongs to the lambda's frame and one to the Probe frame it awaits.
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0) << "both frames of the chain are gone";
  EXPECT_FALSE(resumed);
  // The handle stays usable after its coroutine is destroyed, but reports a task that has not
  // completed.
  EXPECT_FALSE(outer.IsCompleted());
}

TEST(Task, CompletionSourceCompletesOnce) {
  TaskCompletionSource<std::string> source;
  Task<std::string> task = source.Task();
  EXPECT_TRUE(source.TrySetResult("first"));
  // After the first result, the Try calls answer false and SetResult throws; neither replaces
  // "first".
  EXPECT_FALSE(source.TrySetResult("second"));
  EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_THROW(source.SetResult("third"), std::logic_error);
  EXPECT_EQ(task.Result(), "first");
  EXPECT_NO_THROW(Task<>::CompletedTask().Result());
}

TEST(Task, WhenAllGivesResultsInOrderWithUnitForVoid) {
  TaskCompletionSource<int> a;
  TaskCompletionSource<void> b;
  TaskCompletionSource<std::string> c;
  // A void task fills its place with Unit, so each tuple position matches its argument.
  Task<std::tuple<int, Unit, std::string>> all = WhenAll(a.Task(), b.Task(), c.Task());
  // The sources finish in the order c, a, b, which differs from the argument order, so the tuple
  // can't simply follow completion.
  c.SetResult("c");
  a.SetResult(1);
  EXPECT_FALSE(all.IsCompleted());
  b.SetResult();
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_EQ(all.Result(), std::make_tuple(1, Unit{}, std::string("c")));

  std::vector<TaskCompletionSource<int>> sources(3);
  std::vector<Task<int>> tasks;
  for (auto& source : sources)
    tasks.push_back(source.Task());
  Task<std::vector<int>> list = WhenAll(std::move(tasks));
  // Finishing in the order 2, 0, 1 gives 20, 0, 10 over time; the list still holds 0, 10, 20 by
  // index.
  for (int i : {2, 0, 1})
    sources[i].SetResult(i * 10);
  EXPECT_EQ(list.Result(), (std::vector<int>{0, 10, 20}));
  // With nothing to wait for, the combined task is complete at once and its list is empty.
  EXPECT_EQ(WhenAll(std::vector<Task<int>>{}).Result(), std::vector<int>{});
}

TEST(Task, WhenAllWaitsForEveryTaskThenRethrowsTheFirstFailureInArgumentOrder) {
  TaskCompletionSource<void> first, second, third;
  std::vector<Task<void>> tasks;
  for (auto* source : {&first, &second, &third})
    tasks.push_back(source->Task());
  Task<void> all = WhenAll(std::move(tasks));
  // The third fails before the second, yet "second failed" is the one rethrown: position decides,
  // not time.
  third.SetException(std::make_exception_ptr(std::runtime_error("third failed")));
  second.SetException(std::make_exception_ptr(std::runtime_error("second failed")));
  EXPECT_FALSE(all.IsCompleted()) << "still waiting for the first";
  first.SetResult();
  try {
    all.Result();
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "second failed");
  }
}

TEST(Task, WhenAnyGivesTheFirstToFinish) {
  std::vector<TaskCompletionSource<int>> sources(3);
  std::vector<Task<int>> tasks;
  for (auto& source : sources)
    tasks.push_back(source.Task());
  auto any = WhenAny(std::move(tasks));
  // Source 1 finishes first, so the result is the pair of index 1 and value 7. The later 3 changes
  // nothing.
  sources[1].SetResult(7);
  sources[0].SetResult(3);
  ASSERT_TRUE(any.IsCompleted());
  EXPECT_EQ(any.Result(), (std::pair<std::size_t, int>{1, 7}));

  TaskCompletionSource<void> slow, failing;
  std::vector<Task<void>> voids;
  voids.push_back(slow.Task());
  voids.push_back(failing.Task());
  Task<std::size_t> anyVoid = WhenAny(std::move(voids));
  // A failure counts as finishing, so anyVoid fails although slow is still pending.
  failing.SetException(std::make_exception_ptr(std::runtime_error("lost")));
  EXPECT_THROW(anyVoid.Result(), std::runtime_error);
  // No task in an empty list could ever finish, so it is refused.
  EXPECT_THROW(WhenAny(std::vector<Task<void>>{}).Result(), std::invalid_argument);
}

TEST_F(TaskUnobserved, ForgottenOrDroppedFailuresAreReportedButNotCancellationOrAwaitedOnes) {
  TaskCompletionSource<void> forgotten, dropped, canceled, awaited;
  forgotten.Task().Forget();
  { Task<void> handle = dropped.Task(); }
  canceled.Task().Forget();
  // Awaiting counts as observing the failure, even though the catch block ignores it.
  Task<void> watcher = [](Task<void> task) -> Task<void> {
    try {
      co_await task;
    } catch (const std::exception&) {
    }
  }(awaited.Task());

  forgotten.SetException(std::make_exception_ptr(std::runtime_error("forgotten failed")));
  EXPECT_EQ(reported, (std::vector<std::string>{"forgotten failed"})) << "at once";
  canceled.SetException(std::make_exception_ptr(OperationCanceledException()));
  awaited.SetException(std::make_exception_ptr(std::runtime_error("awaited failed")));
  dropped.SetException(std::make_exception_ptr(std::runtime_error("dropped failed")));
  EXPECT_EQ(reported.size(), 1u) << "the dropped task's source still holds the result";
  // Assigning a new source lets go of the old one, the last holder of the failed result, and only
  // then is the failure reported.
  dropped = {};
  EXPECT_EQ(reported, (std::vector<std::string>{"forgotten failed", "dropped failed"}));
}
