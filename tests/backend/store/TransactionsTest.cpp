// Write transactions on both engines: all or nothing, and concurrent writers lose nothing.
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "backend/StoreFixture.h"

namespace backend::test {
namespace {

// Runs competing write transactions from several threads, and in some tests from several store
// instances, then checks the totals left behind. Increment is the usual load: it reads and writes
// in one transaction, so a lost update shows as a count that is too low. Count reads the committed
// result from outside. Threads are joined before totals are compared, because the stores and
// counters are shared by reference.
class TransactionsTest : public StoreTest {};

// An absent counter counts as 0, the same starting point Increment uses.
std::int64_t Count(IStore& store, const char* id) {
  const std::optional<Document> document = store.Get("counters", id);
  return document ? std::get<std::int64_t>(document->fields.at("n")) : 0;
}

// Reads the counter and writes it back one higher, in one transaction.
void Increment(IStore& store, const char* id) {
  // Count and version each rise by one, so a counter made only by Increment has equal n and
  // version. The read must be inside the transaction; outside it, two threads could both read 5
  // and both write 6.
  store.Write([&](WriteTxn& txn) {
    const std::optional<Document> document = txn.Get("counters", id);
    const std::int64_t n = document ? std::get<std::int64_t>(document->fields.at("n")) : 0;
    const std::int64_t version = document ? document->version : 0;
    txn.Put("counters", id, {{"n", n + 1}}, version + 1, Timestamp{n});
  });
}

TEST_P(TransactionsTest, AThrowingTransactionChangesNothingAndIsRethrown) {
  Increment(store(), "c");
  EXPECT_THROW(store().Write([](WriteTxn& txn) {
    // An overwrite, a creation and a delete are all pending when the exception comes, so each kind
    // of change has to be undone.
    txn.Put("counters", "c", {{"n", std::int64_t{100}}}, 9, Timestamp{1});
    txn.Put("counters", "new", {{"n", std::int64_t{1}}}, 1, Timestamp{1});
    txn.Delete("counters", "c");
    throw std::runtime_error("changed my mind");
  }),
               std::runtime_error);
  EXPECT_EQ(Count(store(), "c"), 1);
  EXPECT_FALSE(store().Get("counters", "new").has_value());
  // The store must still accept writes after a rollback, continuing from 1 and not from the
  // discarded 100.
  Increment(store(), "c");
  EXPECT_EQ(Count(store(), "c"), 2);
}

TEST_P(TransactionsTest, FailuresAmongConcurrentWritersRollBackAlone) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 40;
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        // About a third of the rounds fail, shifted by thread so that failures and increments
        // overlap. Over 8 threads and 40 rounds that makes 107 failures and 213 increments.
        if ((round + t) % 3 != 0) {
          Increment(store(), "ok");
          continue;
        }
        try {
          store().Write([](WriteTxn& txn) {
            // If this write leaked out of its rolled-back transaction, the final count would be
            // far off.
            txn.Put("counters", "ok", {{"n", std::int64_t{-1000}}}, 1, Timestamp{0});
            throw Error(Error::Code::Aborted, "precondition failed");
          });
        } catch (const Error& e) {
          if (e.code() == Error::Code::Aborted)
            ++failed;
        }
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  int expectedFailures = 0;
  for (int t = 0; t < kThreads; ++t)
    for (int round = 0; round < kRounds; ++round)
      expectedFailures += (round + t) % 3 == 0;
  EXPECT_EQ(failed.load(), expectedFailures);
  EXPECT_EQ(Count(store(), "ok"), kThreads * kRounds - expectedFailures);
}

TEST_P(TransactionsTest, ConcurrentIncrementsFromTwoInstancesLoseNothing) {
  constexpr int kThreads = 16;
  constexpr int kRounds = 50;
  std::unique_ptr<IStore> second = OpenAnother();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Even threads use the fixture's store and odd ones the second instance, so a lock held only
      // within one instance would not be enough to keep the count right.
      IStore& instance = t % 2 == 0 ? store() : *second;
      for (int round = 0; round < kRounds; ++round)
        Increment(instance, "shared");
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(Count(store(), "shared"), kThreads * kRounds);
  const std::optional<Document> document = store().Get("counters", "shared");
  ASSERT_TRUE(document.has_value());
  // The version must reach 800 with the count, so no two increments wrote the same version.
  EXPECT_EQ(document->version, kThreads * kRounds);
}

TEST_P(TransactionsTest, OnlyOneOfConcurrentCreatorsSeesTheDocumentAbsent) {
  constexpr int kThreads = 16;
  std::unique_ptr<IStore> second = OpenAnother();
  std::atomic<int> creators{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      IStore& instance = t % 2 == 0 ? store() : *second;
      bool created = false;
      instance.Write([&](WriteTxn& txn) {
        // Reset at the start because the store may run the body again after a conflict; a true
        // left from a rolled-back attempt would count a creator that did not commit.
        created = false;
        if (txn.Get("claims", "crown").has_value())
          return;
        txn.Put("claims", "crown", {{"owner", std::int64_t{t}}}, 1, Timestamp{1});
        created = true;
      });
      if (created)
        ++creators;
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(creators.load(), 1);
}

TEST_P(TransactionsTest, MergeIfVersionLetsOneOfConcurrentLockersWin) {
  store().Write([](WriteTxn& txn) {
    txn.Put("status", "defender", {{"isInBattle", false}}, 1, Timestamp{1});
  });
  constexpr int kThreads = 16;
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      bool won = false;
      store().Write([&](WriteTxn& txn) {
        // All 16 threads expect version 1. The first to commit makes it 2, so the rest must get
        // false without an exception. Assigning the result on each run leaves no stale value if
        // the body is rerun.
        won = txn.MergeIfVersion("status", "defender", 1, {{"isInBattle", true}}, Timestamp{2});
      });
      winners += won;
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_EQ(store().Get("status", "defender")->version, 2);
}

// On PostgreSQL these deadlock now and then; the store reruns the loser.
TEST_P(TransactionsTest, WritersLockingInOppositeOrdersAllCommit) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 10;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Even threads take a then b, odd threads b then a, so two transactions can each hold what
      // the other needs next.
      const char* first = t % 2 == 0 ? "a" : "b";
      const char* second = t % 2 == 0 ? "b" : "a";
      for (int round = 0; round < kRounds; ++round) {
        try {
          store().Write([&](WriteTxn& txn) {
            for (const char* id : {first, second}) {
              const std::optional<Document> document = txn.Get("counters", id);
              const std::int64_t n =
                  document ? std::get<std::int64_t>(document->fields.at("n")) : 0;
              // n comes from a read in the same run of the body, so a rerun starts from current
              // values and adds exactly one.
              txn.Put("counters", id, {{"n", n + 1}}, n + 1, Timestamp{n});
              // Giving up the processor between the two documents makes it likelier that opposite
              // transactions overlap.
              std::this_thread::yield();
            }
          });
        } catch (const Error& e) {
          ADD_FAILURE() << e.what();
          ++failures;
        }
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Count(store(), "a"), kThreads * kRounds);
  EXPECT_EQ(Count(store(), "b"), kThreads * kRounds);
}

TEST_P(TransactionsTest, InstancesOpeningANewDatabaseTogetherAllStart) {
  const std::string url = NewEmptyDatabase();
  constexpr int kInstances = 8;
  // Sized before the threads start, so each thread writes only its own slot and no lock is needed.
  std::vector<std::unique_ptr<IStore>> stores(kInstances);
  std::vector<std::string> failures(kInstances);
  std::vector<std::thread> threads;
  for (int i = 0; i < kInstances; ++i)
    threads.emplace_back([&, i] {
      try {
        stores[i] = OpenStore(url);
        Increment(*stores[i], "started");
      } catch (const std::exception& e) {
        failures[i] = e.what();
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  for (const std::string& failure : failures)
    EXPECT_EQ(failure, "");
  // Eight increments from eight instances add up only if they all ended up using the same
  // database.
  EXPECT_EQ(Count(*stores[0], "started"), kInstances);
}

TEST_P(TransactionsTest, AReadOfTheStoreInsideAWriteDoesNotWaitForItself) {
  StoreOptions one;
  // With a single reader and a single connection there is no spare to hide behind if a read inside
  // a write waited for something the write itself holds.
  one.sqliteReaders = 1;
  one.postgresConnections = 1;
  std::unique_ptr<IStore> small = OpenAnother(one);
  Increment(*small, "c");
  small->Write([&](WriteTxn& txn) {
    txn.Put("counters", "c", {{"n", std::int64_t{5}}}, 2, Timestamp{1});
    // The pending 5 is visible only through the transaction; a read through the store still
    // returns the committed 1.
    EXPECT_EQ(Count(*small, "c"), 1) << "the store reads what is committed";
  });
  EXPECT_EQ(Count(*small, "c"), 5);
  EXPECT_THROW(small->Write([&](WriteTxn&) { small->Write([](WriteTxn&) {}); }), Error)
      << "a transaction inside a transaction would wait for itself";
}

SIEGE_STORE_ENGINES(TransactionsTest);

}  // namespace
}  // namespace backend::test
