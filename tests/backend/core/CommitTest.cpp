/*
 * Covers commits: how the write kinds, transforms and preconditions change stored documents, and
 * that a refused write undoes the commit it belongs to. Most tests commit through the service and
 * read back the document's version, which grows by one with each commit that writes it.
 * ApplyTransforms is also called directly for its number rules. The last test races two service
 * instances for one lock, where the version precondition picks the winner.
 */
#include <atomic>
#include <barrier>
#include <limits>
#include <mutex>
#include <thread>

#include "ServiceFixture.h"
#include "backend/core/TxnWriter.h"

namespace backend::test {
namespace {

class CommitTest : public ServiceTest {};

TEST_P(CommitTest, WriteKindsKeepVersionsAndFields) {
  const Caller alice = SignIn();
  auto commit = [&](Write write) { return service().Commit(alice, {std::move(write)}); };

  EXPECT_EQ(commit(MergeOf("users", alice.uid, {{"gold", std::int64_t{5}}})).writes[0].version, 1);
  // A merge keeps the fields it does not name, so gold survives beside gem.
  EXPECT_EQ(commit(MergeOf("users", alice.uid, {{"gem", std::int64_t{2}}})).writes[0].version, 2);
  Document merged = *Stored("users", alice.uid);
  EXPECT_EQ(merged.fields, (Fields{{"gold", std::int64_t{5}}, {"gem", std::int64_t{2}}}));

  // Set replaces the whole document: gold and gem are gone, yet the version goes on from 2 to 3
  // instead of restarting.
  const CommitResult set =
      commit({WriteKind::Set, "users", alice.uid, {{"isTestAcount", true}}, {}, {}});
  EXPECT_EQ(set.writes[0].version, 3);
  const Document replaced = *Stored("users", alice.uid);
  EXPECT_EQ(replaced.fields, (Fields{{"isTestAcount", true}}));
  EXPECT_EQ(replaced.updateTime, set.commitTime);

  EXPECT_EQ(
      ErrorCodeOf([&] {
        // Update needs an existing document, and its refusal must not leave an empty one behind.
        commit({WriteKind::Update, "status", alice.uid, {{"name", std::string("a")}}, {}, {}});
      }),
      Error::Code::NotFound);
  EXPECT_FALSE(Stored("status", alice.uid));
  EXPECT_EQ(ErrorCodeOf([&] {
              commit({WriteKind::Create, "users", alice.uid, {{"gold", std::int64_t{1}}}, {}, {}});
            }),
            Error::Code::AlreadyExists);
  // Still 3, since the refused Create wrote nothing.
  EXPECT_EQ(Stored("users", alice.uid)->version, 3);
}

TEST_P(CommitTest, TransformsUseOneCommitTimeAndAddToStoredNumbers) {
  const Caller alice = SignIn();
  Advance(std::chrono::seconds(7));
  // The two writes go to different documents but share one commit, and both server times must
  // equal its commitTime.
  const CommitResult result = service().Commit(
      alice, {MergeOf("status", alice.uid, {{"state", std::string("online")}},
                      {ServerTime("lastChanged"), ServerTime("lastBeingAttacked")}),
              MergeOf("users", alice.uid, {}, {IncrementBy("gold", std::int64_t{40})})});
  EXPECT_EQ(result.commitTime, Now());
  EXPECT_EQ(Field("status", alice.uid, "lastChanged"), Value{result.commitTime});
  EXPECT_EQ(Field("status", alice.uid, "lastBeingAttacked"), Value{result.commitTime});
  EXPECT_EQ(Field("users", alice.uid, "gold"), Value{std::int64_t{40}});  // absent counts as 0

  // Fields and a transform in one write count as a single change: gold goes from 40 to 25 and the
  // version only from 1 to 2.
  service().Commit(alice, {MergeOf("users", alice.uid, {{"gem", std::int64_t{1}}},
                                   {IncrementBy("gold", std::int64_t{-15})})});
  EXPECT_EQ(Field("users", alice.uid, "gold"), Value{std::int64_t{25}});
  EXPECT_EQ(Stored("users", alice.uid)->version, 2);
}

TEST(ApplyTransformsTest, IncrementsFollowTheNumberTypes) {
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  struct Case {
    Value stored;
    Value by;
    std::optional<Value> result;  // nullopt: InvalidArgument
  };
  // Two integers stay an integer, and a double on either side makes the result a double, as in 2 +
  // 0.5 = 2.5. A sum beyond the int64 maximum is refused rather than wrapped, and text is refused
  // on either side.
  const Case cases[] = {
      {Value{}, std::int64_t{3}, Value{std::int64_t{3}}},
      {std::int64_t{2}, std::int64_t{3}, Value{std::int64_t{5}}},
      {std::int64_t{2}, 0.5, Value{2.5}},
      {1.5, std::int64_t{1}, Value{2.5}},
      {Value{}, 0.25, Value{0.25}},
      {std::int64_t{max}, std::int64_t{1}, std::nullopt},
      {std::string("7"), std::int64_t{1}, std::nullopt},
      {std::int64_t{1}, std::string("1"), std::nullopt},
  };
  for (const Case& c : cases) {
    Fields fields;
    // An empty Value stands for an absent field, so the key is left out and the first row counts 0
    // + 3.
    if (!std::holds_alternative<std::monostate>(c.stored))
      fields["n"] = c.stored;
    const std::vector<FieldTransform> transforms = {IncrementBy("n", c.by)};
    if (c.result) {
      ApplyTransforms(fields, transforms, Timestamp{1});
      EXPECT_EQ(fields["n"], *c.result);
    } else {
      EXPECT_EQ(ErrorCodeOf([&] { ApplyTransforms(fields, transforms, Timestamp{1}); }),
                Error::Code::InvalidArgument);
    }
  }
}

TEST_P(CommitTest, PreconditionsCheckTheStoredVersion) {
  const Caller alice = SignIn();
  auto mergeAt = [&](std::optional<std::int64_t> version) {
    Write write = MergeOf("users", alice.uid, {{"gold", std::int64_t{1}}});
    write.precondition.version = version;
    return service().Commit(alice, {write});
  };
  EXPECT_EQ(mergeAt(0).writes[0].version, 1);  // 0: must not exist yet
  // The document is at version 1 by now, so 0 is too old and 2 is ahead; both are refused. Neither
  // attempt changes the version, which is why 1 still matches afterwards.
  EXPECT_EQ(ErrorCodeOf([&] { mergeAt(0); }), Error::Code::Aborted);
  EXPECT_EQ(ErrorCodeOf([&] { mergeAt(2); }), Error::Code::Aborted);
  EXPECT_EQ(mergeAt(1).writes[0].version, 2);
}

TEST_P(CommitTest, ARefusedWriteLeavesTheWholeCommitUndone) {
  const Caller alice = Player("alice");
  const Caller bob = Player("bob");
  const std::int64_t userVersion = Stored("users", alice.uid)->version;
  EXPECT_EQ(ErrorCodeOf([&] {
              // The forbidden write to bob's user document comes last, after two writes that would
              // be accepted by themselves. Gold must stay at 100 instead of 105, and the lock on
              // bob must leave no trace in status or _locks.
              service().Commit(
                  alice, {MergeOf("users", alice.uid, {}, {IncrementBy("gold", std::int64_t{5})}),
                          LockOf(bob.uid), MergeOf("users", bob.uid, {{"gold", std::int64_t{9}}})});
            }),
            Error::Code::PermissionDenied);
  EXPECT_EQ(Stored("users", alice.uid)->version, userVersion);
  EXPECT_EQ(Field("users", alice.uid, "gold"), Value{std::int64_t{100}});
  EXPECT_EQ(Field("status", bob.uid, "isInBattle"), Value{false});
  EXPECT_FALSE(store().Get("_locks", bob.uid));
}

// The matchmaking lock as the client runs it: read the opponent's status with its version,
// and when it is free, merge the lock under that version.
bool TryLock(Service& service, const Caller& attacker, const std::string& defender,
             std::barrier<>* together = nullptr) {
  // Gives false when the defender is already locked. If the status changes between this read and
  // the commit, the commit throws Aborted instead.
  const std::optional<Document> status = service.Get(attacker, "status", defender);
  // Waiting after the read makes both attackers hold the same version. Otherwise one could finish
  // before the other reads, and no conflict would arise.
  if (together)
    together->arrive_and_wait();
  if (status->fields.at("isInBattle") == Value{true})
    return false;
  Write lock = LockOf(defender);
  // Ties the lock to the status read above, so a lock taken in the meantime makes this commit fail
  // instead of overwriting it.
  lock.precondition.version = status->version;
  service.Commit(attacker, {lock});
  return true;
}

TEST_P(CommitTest, OfTwoRacingLocksOneWinsAndTheRerunSeesTheLock) {
  const Caller alice = Player("alice");
  const Caller carol = Player("carol");
  const std::string bob = Player("bob").uid;
  std::unique_ptr<Service> second = MakeService();

  // The count must match the two attacking threads, or their wait would never end.
  std::barrier together(2);
  std::vector<Error::Code> failures;
  std::mutex failuresMutex;
  std::atomic<int> winners{0};
  auto attack = [&](Service& service, const Caller& attacker) {
    try {
      if (TryLock(service, attacker, bob, &together))
        ++winners;
    } catch (const Error& error) {
      // Guards failures, which both threads may append to. The rerun below passes no barrier,
      // because the other attacker arrives only once and a second wait would hang.
      std::lock_guard lock(failuresMutex);
      failures.push_back(error.code());
      // The rerun reads the lock the winner took and writes nothing.
      EXPECT_FALSE(TryLock(service, attacker, bob));
    }
  };
  std::thread first([&] { attack(service(), alice); });
  std::thread other([&] { attack(*second, carol); });
  first.join();
  other.join();

  EXPECT_EQ(winners, 1);
  EXPECT_EQ(failures, std::vector<Error::Code>{Error::Code::Aborted});
  EXPECT_EQ(Field("status", bob, "isInBattle"), Value{true});
  // Version 1 is the player's creation and 2 the winning lock, so the loser wrote nothing.
  EXPECT_EQ(Stored("status", bob)->version, 2);
}

SIEGE_STORE_ENGINES(CommitTest);

}  // namespace
}  // namespace backend::test
