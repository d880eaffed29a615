// Many attackers racing for few defenders through a real server: the version precondition of
// the lock commit lets exactly one of them take each defender.
#include <array>
#include <atomic>
#include <barrier>
#include <mutex>
#include <thread>
#include <vector>

#include "LiveServer.h"
#include "backend/protocol/Json.h"

namespace servertest {
namespace {

class ServerLockRaceTest : public LiveServerTest {};

TEST_P(ServerLockRaceTest, TwoHundredAttackersLockEachOfTwentyDefendersExactlyOnce) {
  constexpr int DEFENDERS = 20;
  constexpr int ATTACKERS = 200;
  SeedDefenders(DEFENDERS);
  StartServer();
  std::vector<Player> attackers;
  for (int i = 0; i < ATTACKERS; ++i)
    attackers.push_back(NewAttacker("attacker " + std::to_string(i)));
  std::array<std::int64_t, DEFENDERS> versionsBefore{};
  for (int d = 0; d < DEFENDERS; ++d)
    versionsBefore[d] = ReadDocument(*attackers[0].client, "status", DefenderId(d)).version;

  // Every attacker tries every defender, starting at its own, so each defender is raced by
  // ten attackers at once in the first round and by the rest later.
  std::array<std::atomic<int>, DEFENDERS> locks{};
  std::atomic<int> refused = 0;
  std::atomic<int> aborted = 0;
  std::mutex errorMutex;
  std::vector<std::string> errors;
  std::barrier start(ATTACKERS);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < ATTACKERS; ++i)
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        try {
          for (int k = 0; k < DEFENDERS; ++k) {
            const int d = (i + k) % DEFENDERS;
            switch (TryLock(*attackers[i].client, DefenderId(d))) {
              case LockResult::Locked:
                ++locks[d];
                break;
              case LockResult::Refused:
                ++refused;
                break;
              case LockResult::Aborted:
                ++aborted;
                break;
            }
          }
        } catch (const std::exception& e) {
          const std::lock_guard lock(errorMutex);
          errors.push_back(e.what());
        }
      });
  }

  ASSERT_TRUE(errors.empty()) << errors.size() << " attackers failed, the first: " << errors[0];
  for (int d = 0; d < DEFENDERS; ++d) {
    EXPECT_EQ(locks[d].load(), 1) << DefenderId(d);
    const backend::Document status = ReadDocument(*attackers[0].client, "status", DefenderId(d));
    EXPECT_TRUE(BoolField(status, "isInBattle")) << DefenderId(d);
    EXPECT_EQ(status.version, versionsBefore[d] + 1) << DefenderId(d) << " was written twice";
  }
  EXPECT_EQ(refused + aborted, ATTACKERS * DEFENDERS - DEFENDERS);

  // A loser that commits the lock on the current version anyway is refused by the server.
  const backend::Document taken = ReadDocument(*attackers[1].client, "status", DefenderId(0));
  backend::Write steal{.kind = backend::WriteKind::Merge,
                       .collection = "status",
                       .id = DefenderId(0),
                       .fields = {{"isInBattle", true}, {"battleRandom", std::int64_t{1500}}},
                       .transforms = {{.field = "lastBeingAttacked",
                                       .kind = backend::FieldTransform::Kind::ServerTimestamp,
                                       .by = {}}},
                       .precondition = {.version = taken.version, .exists = std::nullopt}};
  const auto stolen = attackers[1].client->Post("/v1/commit", backend::WritesToJson({steal}));
  EXPECT_EQ(stolen.status, 403) << stolen.body;
  EXPECT_EQ(ReadDocument(*attackers[1].client, "status", DefenderId(0)).version, taken.version);
}

SIEGE_STORE_ENGINES(ServerLockRaceTest);

}  // namespace
}  // namespace servertest
