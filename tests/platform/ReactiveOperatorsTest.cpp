/*
 * Feeds known values through stream operators and compares what comes out, including the moment of
 * completion. Recording turns a subscription into a plain list of ints, with completion as one
 * more entry, so one vector comparison covers values, order and end. Further cases look at the
 * upstream side: whether an operator leaves its source when it is finished or disposed. Bad counts
 * are expected to fail when the operator is applied, before anything subscribes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Reactive.h"

using namespace engine;

namespace {

// Works as an end marker because no stream recorded here emits -1 as a value.
constexpr int kCompleted = -1;

// Subscribes, records every value and the end (as kCompleted).
struct Recording {
  // Must stay declared before sub: a source may emit while sub is still being initialized, and
  // that callback already writes here. The callbacks capture this, so a Recording has to stay at
  // its address while it is subscribed.
  std::vector<int> seen;
  Disposable sub;
  explicit Recording(const Observable<int>& stream)
      : sub(stream.Subscribe([this](int v) { seen.push_back(v); },
                             [this] { seen.push_back(kCompleted); })) {}
};

}  // namespace

TEST(ReactiveOperators, EachOperatorShapesTheStream) {
  struct Case {
    const char* name;
    std::function<Observable<int>(const Observable<int>&)> apply;
    std::vector<int> expected;
  };
  // The input is 1, 1, 2, 3, 3, 4 and then completion. In the chained case the repeats go first,
  // leaving 1, 2, 3, 4; Skip(1) drops the 1, and First passes the 2 and completes without waiting
  // for the source.
  const std::vector<Case> cases = {
      {"Select",
       [](auto& s) { return s.Select([](int v) { return v * 10; }); },
       {10, 10, 20, 30, 30, 40, kCompleted}},
      {"Where",
       [](auto& s) { return s.Where([](int v) { return v % 2 == 1; }); },
       {1, 1, 3, 3, kCompleted}},
      {"Skip", [](auto& s) { return s.Skip(4); }, {3, 4, kCompleted}},
      {"Take", [](auto& s) { return s.Take(3); }, {1, 1, 2, kCompleted}},
      {"Take more than come", [](auto& s) { return s.Take(10); }, {1, 1, 2, 3, 3, 4, kCompleted}},
      {"Take none", [](auto& s) { return s.Take(0); }, {kCompleted}},
      {"First", [](auto& s) { return s.First(); }, {1, kCompleted}},
      {"DistinctUntilChanged",
       [](auto& s) { return s.DistinctUntilChanged(); },
       {1, 2, 3, 4, kCompleted}},
      {"Pairwise",
       [](auto& s) {
         // Packs a pair into one int, so 1 followed by 2 becomes 12. Six inputs give five pairs,
         // since the first value has no predecessor.
         return s.Pairwise().Select([](Pair<int> p) { return p.previous * 10 + p.current; });
       },
       {11, 12, 23, 33, 34, kCompleted}},
      {"chained",
       [](auto& s) { return s.DistinctUntilChanged().Skip(1).First(); },
       {2, kCompleted}},
  };
  for (const Case& c : cases) {
    Subject<int> source;
    Observable<int> shaped = c.apply(source);
    // Both recordings share one shaped stream. If the operator kept its state in the stream
    // instead of per subscription, Take(3) would split its three values between them.
    Recording a(shaped);
    Recording b(shaped);  // each subscriber has its own count, last value, ...
    for (int v : {1, 1, 2, 3, 3, 4})
      source.OnNext(v);
    source.OnCompleted();
    EXPECT_EQ(a.seen, c.expected) << c.name;
    EXPECT_EQ(b.seen, c.expected) << c.name;
  }
}

TEST(ReactiveOperators, TakeLeavesItsSourceEvenWhenTheValueComesDuringSubscribe) {
  ReactiveProperty<int> hp(100);
  int upstreamCalls = 0;
  auto counted = hp.Select([&](int v) {
    ++upstreamCalls;
    return v;
  });
  // The property emits 100 inside Subscribe, so First is finished before it has received the
  // handle to its upstream subscription. It must still let go, or SetValue(50) below would raise
  // upstreamCalls to 2.
  Recording first(counted.First());
  EXPECT_EQ(first.seen, (std::vector<int>{100, kCompleted}));

  Subject<int> hits;
  Recording two(hits.Take(2));
  hits.OnNext(5);
  hits.OnNext(6);
  EXPECT_FALSE(hits.hasObservers()) << "Take unsubscribes once it has its values";
  hp.SetValue(50);
  EXPECT_EQ(upstreamCalls, 1) << "First left the property while it was still subscribing";
}

TEST(ReactiveOperators, CombineLatestAndMergeFollowBothSources) {
  ReactiveProperty<int> total(0);
  Subject<int> capacity;
  std::vector<std::string> labels;
  Disposable combined =
      total
          .CombineLatest(capacity.AsObservable(),
                         [](int t, int m) { return std::to_string(t) + "/" + std::to_string(m); })
          .Subscribe([&](const std::string& s) { labels.push_back(s); });
  // The initial 0 is overwritten while capacity has no value yet, so it appears in no label; the
  // first one is "3/10".
  total.SetValue(3);
  EXPECT_TRUE(labels.empty()) << "nothing until both have a value";
  capacity.OnNext(10);
  total.SetValue(4);
  capacity.OnNext(12);
  EXPECT_EQ(labels, (std::vector<std::string>{"3/10", "4/10", "4/12"}));

  Subject<int> left;
  Subject<int> right;
  Recording merged(left.Merge(right));
  left.OnNext(1);
  right.OnNext(2);
  // One finished side does not end the merged stream. The 3 sent after it is dropped, the 4 from
  // the other side passes, and completion follows when right ends too.
  left.OnCompleted();
  left.OnNext(3);
  right.OnNext(4);
  right.OnCompleted();
  EXPECT_EQ(merged.seen, (std::vector<int>{1, 2, 4, kCompleted}));

  // Disposing the combined handle has to release the inner subscriptions to the sources as well.
  combined.Dispose();
  EXPECT_FALSE(capacity.hasObservers());
}

TEST(ReactiveOperators, NegativeCountsAreRejectedWithTheCount) {
  Subject<int> source;
  // The unary plus turns each lambda into a plain function pointer; two lambdas have different
  // types and could not share one braced list.
  for (auto apply :
       {+[](Subject<int>& s) { (void)s.Skip(-2); }, +[](Subject<int>& s) { (void)s.Take(-2); }}) {
    try {
      apply(source);
      ADD_FAILURE() << "expected std::invalid_argument";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("-2"), std::string::npos) << e.what();
    }
  }
}
