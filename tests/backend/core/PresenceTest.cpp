/*
 * Checks how open connections decide whether a player's status is online, and how RunUpkeep clears
 * what was abandoned. Time moves through Advance, so leases, locks and deposits age without real
 * waiting. The tests then read the status, lock and deposit documents to see what was changed.
 */
#include <thread>

#include "ServiceFixture.h"

namespace backend::test {
namespace {

class PresenceTest : public ServiceTest {
 protected:
  Value State(const Caller& caller) { return Field("status", caller.uid, "state"); }
  const Value online{std::string("online")};
  const Value offline{std::string("offline")};
};

TEST_P(PresenceTest, APlayerIsOnlineWhileAnyConnectionIsOpen) {
  const Caller alice = Player("alice");
  service().PresenceOpened(alice, "c1");
  EXPECT_EQ(State(alice), online);
  EXPECT_EQ(Field("status", alice.uid, "lastChanged"), Value{Now()});

  Advance(std::chrono::seconds(5));
  service().PresenceOpened(alice, "c2");
  // c2 is still open, so closing c1 must not take the player offline.
  service().PresenceClosed(alice, "c1");
  EXPECT_EQ(State(alice), online);

  Advance(std::chrono::seconds(5));
  service().PresenceClosed(alice, "c2");
  EXPECT_EQ(State(alice), offline);
  EXPECT_EQ(Field("status", alice.uid, "lastChanged"), Value{Now()});
  EXPECT_TRUE(store().RunQuery({"_presence", {}, std::nullopt, 0}).empty());
  // The rest of the status document is left as it was.
  EXPECT_EQ(Field("status", alice.uid, "name"), Value{std::string("alice")});
}

TEST_P(PresenceTest, UpkeepEndsLeasesThatMissedTheirHeartbeat) {
  const Caller alice = Player("alice");
  const Caller bob = Player("bob");
  service().PresenceOpened(alice, "a");
  service().PresenceOpened(bob, "b");
  // alice is never silent for more than 20 seconds, while bob reaches 60 by the last round.
  for (int i = 0; i < 3; ++i) {
    Advance(std::chrono::seconds(20));
    service().PresenceHeartbeat(alice, "a");
    service().RunUpkeep();
  }
  EXPECT_EQ(State(alice), online);
  EXPECT_EQ(State(bob), offline);

  // A heartbeat after the upkeep ended the lease brings the player back.
  service().PresenceHeartbeat(bob, "b");
  EXPECT_EQ(State(bob), online);
}

TEST_P(PresenceTest, UpkeepReleasesAbandonedLocksAndStaleDeposits) {
  const Caller alice = Player("alice");
  const Caller bob = Player("bob");
  const std::string deposit = LockAndDeposit(alice, bob.uid);

  // 599 seconds leave the lock and deposit in place; the 2 added below make 601, which is past the
  // limit for both.
  Advance(std::chrono::seconds(599));
  service().RunUpkeep();
  EXPECT_EQ(Field("status", bob.uid, "isInBattle"), Value{true});
  EXPECT_EQ(Field("_deposits", deposit, "state"), Value{std::string("open")});

  Advance(std::chrono::seconds(2));
  // Two instances at once settle each record once.
  std::unique_ptr<Service> other = MakeService();
  std::thread first([&] { service().RunUpkeep(); });
  std::thread second([&] { other->RunUpkeep(); });
  first.join();
  second.join();
  EXPECT_EQ(Field("status", bob.uid, "isInBattle"), Value{false});
  EXPECT_FALSE(Stored("_locks", bob.uid));
  EXPECT_EQ(Field("_deposits", deposit, "state"), Value{std::string("expired")});
  // A second release by the other instance would have made this 4.
  EXPECT_EQ(Stored("status", bob.uid)->version, 3);  // first start, lock, release
}

SIEGE_STORE_ENGINES(PresenceTest);

}  // namespace
}  // namespace backend::test
