/*
 * Checks who is called, how often and in which order when values, subscriptions and lifetimes
 * change, including changes made from inside a running notification. A property hands its current
 * value to a new subscriber during Subscribe, while a Subject does not replay values, so the
 * expected logs differ by that first entry. Later cases destroy the source before its handles, or
 * during its own notification. The last one counts cleanup actions to pin down the ownership rules
 * of the handles themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Reactive.h"

using namespace engine;

TEST(ReactiveProperty, SubscriberSeesCurrentValueThenOnlyChanges) {
  ReactiveProperty<int> gold(10);
  std::vector<int> seen;
  Disposable sub = gold.Subscribe([&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{10}));

  // Of these four calls, the first and third set an equal value and stay silent. The second
  // changes the value and the fourth is forced, which adds two entries of 25.
  gold.SetValue(10);
  gold.SetValue(25);
  gold.SetValue(25);
  gold.SetValueAndForceNotify(25);
  EXPECT_EQ(seen, (std::vector<int>{10, 25, 25})) << "equal values notify only when forced";
  EXPECT_EQ(gold.Value(), 25);

  // The read-only view refers to the same property. A late subscriber gets just the current 25,
  // not the earlier 10, and then follows later changes.
  std::vector<int> late;
  const ReadOnlyReactiveProperty<int>& view = gold.AsReadOnly();
  Disposable lateSub = view.Subscribe([&](int v) { late.push_back(v); });
  EXPECT_EQ(late, (std::vector<int>{25}));

  sub.Dispose();
  gold.SetValue(30);
  EXPECT_EQ(seen.back(), 25) << "disposed";
  EXPECT_EQ(late.back(), 30);
}

TEST(ReactiveProperty, SubscriberThatChangesTheValueDuringItsFirstCallSeesTheChange) {
  ReactiveProperty<int> level(1);
  std::vector<int> seen;
  // The nested SetValue runs while Subscribe has not returned yet, so the new value must not get
  // lost in between. The second call carries 2, fails the check and ends the recursion.
  Disposable sub = level.Subscribe([&](int v) {
    seen.push_back(v);
    if (v == 1)
      level.SetValue(2);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(Subject, SubscribingAndDisposingInsideANotificationIsSafe) {
  Subject<int> stream;
  std::vector<std::string> log;
  // The handles are declared ahead of the callbacks that use them, because the lambdas capture
  // them by reference and act on them during a notification.
  Disposable second;
  Disposable added;
  Disposable self;
  Disposable first = stream.Subscribe([&](int v) {
    log.push_back("first " + std::to_string(v));
    if (v == 1) {
      second.Dispose();  // later in this same round: must not be called
      added = stream.Subscribe([&](int w) { log.push_back("added " + std::to_string(w)); });
    }
  });
  second = stream.Subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
  self = stream.Subscribe([&](int v) {
    log.push_back("self " + std::to_string(v));
    self.Dispose();
  });

  // In this round "second" is disposed before its turn and "added" joins too late to see the 1.
  // "self" logs once and leaves, so the next round reaches "first" and "added".
  stream.OnNext(1);
  stream.OnNext(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1", "self 1", "first 2", "added 2"}));
}

TEST(Subject, ReentrantEmissionReachesEveryoneInOrderOfEmission) {
  Subject<int> stream;
  std::vector<int> seenByLast;
  Disposable echo = stream.Subscribe([&](int v) {
    if (v < 3)
      stream.OnNext(v + 1);
  });
  Disposable last = stream.Subscribe([&](int v) { seenByLast.push_back(v); });
  // Emission is nested, not queued. echo receives 1 and sends 2, then receives 2 and sends 3, all
  // before last has been called; last then gets 3, and 2 and 1 follow as the calls unwind.
  stream.OnNext(1);
  EXPECT_EQ(seenByLast, (std::vector<int>{3, 2, 1}));
}

TEST(Subject, HandlesAndStreamsOutlivingTheirSourceAreHarmless) {
  auto subject = std::make_unique<Subject<int>>();
  int calls = 0;
  Disposable sub = subject->Subscribe([&](int) { ++calls; });
  // A derived stream does not keep the subject alive. Subscribing to it after the reset gives a
  // handle that can be disposed and brings no values.
  Observable<int> stream = subject->AsObservable().Select([](int v) { return v * 2; });
  subject.reset();
  sub.Dispose();
  Disposable afterwards = stream.Subscribe([&](int) { ++calls; });
  afterwards.Dispose();
  EXPECT_EQ(calls, 0);

  auto property = std::make_unique<ReactiveProperty<std::string>>("a");
  Disposable watching = property->Subscribe([&](const std::string&) { ++calls; });
  property.reset();
  EXPECT_NO_THROW(watching.Dispose());
  // The single call is the initial "a", delivered when watching subscribed.
  EXPECT_EQ(calls, 1);
}

TEST(Subject, DestroyingTheSourceFromItsOwnNotificationIsSafe) {
  auto property = std::make_unique<ReactiveProperty<int>>(0);
  std::vector<int> after;
  // Resets the property in the middle of its own SetValue. The running round must therefore not
  // depend on the property object, since next still has to receive the 1.
  Disposable destroyer = property->Subscribe([&](int v) {
    if (v == 1)
      property.reset();
  });
  Disposable next = property->Subscribe([&](int v) { after.push_back(v); });
  property->SetValue(1);
  EXPECT_EQ(property, nullptr);
  EXPECT_EQ(after, (std::vector<int>{0, 1})) << "the round that was running completes";
}

TEST(Subject, CompletionReachesCurrentAndLaterSubscribers) {
  Subject<Unit> closed;
  int completions = 0;
  int values = 0;
  Disposable before = closed.Subscribe([&](Unit) { ++values; }, [&] { ++completions; });
  closed.OnCompleted();
  // A value sent after completion is dropped, so values stays 0. The later subscriber gets the
  // completion at once and is not kept as an observer.
  closed.OnNext(Unit{});
  Disposable later = closed.Subscribe([&](Unit) { ++values; }, [&] { ++completions; });
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(values, 0);
  EXPECT_FALSE(closed.hasObservers());
}

TEST(Disposable, DisposesOnceAndGroupsDisposeTogether) {
  int disposed = 0;
  {
    Disposable a([&] { ++disposed; });
    // The move hands the action to b and leaves a reporting itself as disposed, so the action has
    // a single owner.
    Disposable b = std::move(a);
    EXPECT_TRUE(a.isDisposed());
    b.Dispose();
    b.Dispose();
  }
  EXPECT_EQ(disposed, 1) << "a moved handle and a second Dispose run nothing";

  Disposable replaced([&] { ++disposed; });
  // The old action runs during the assignment; the new one waits until replaced is disposed at the
  // end of the test.
  replaced = Disposable([&] { ++disposed; });
  EXPECT_EQ(disposed, 2) << "assigning over a handle disposes what it held";

  CompositeDisposable group;
  // Joining a group runs nothing by itself. The count stays at 2 until the group is disposed and
  // then rises by its two members to 4.
  Disposable([&] { ++disposed; }).AddTo(group);
  group.Add(Disposable([&] { ++disposed; }));
  EXPECT_EQ(group.size(), 2u);
  group.Dispose();
  EXPECT_EQ(disposed, 4);
  group.Add(Disposable([&] { ++disposed; }));
  EXPECT_EQ(disposed, 5) << "a disposed group disposes newcomers at once";
  replaced.Dispose();
  EXPECT_EQ(disposed, 6);
}
