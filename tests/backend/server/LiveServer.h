// A real siege-server process on a fresh database of each engine, and the calls the game makes
// to it in an online battle: sign-in, the matchmaking lock, the reward deposit and
// "battleFinish".
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/StoreFixture.h"
#include "backend/protocol/Value.h"
#include "support/HttpTestClient.h"
#include "support/ServerProcess.h"

namespace servertest {

// One signed-in player with its own keep-alive connection.
struct Player {
  std::string uid;
  std::unique_ptr<testsupport::HttpTestClient> client;
};

// What a lock attempt came to after the game's reruns.
enum class LockResult {
  Locked,   // this player's commit took the lock
  Refused,  // the document read was locked already
  Aborted,  // every rerun met a newer version
};

// The server runs on the fixture's database (url()); a suite overriding SetUp calls this one
// first.
class LiveServerTest : public backend::test::StoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Offline players, ready to be matched, at rank 500: "defender-0" … "defender-(count-1)".
  // Seeded through the service on the same database while the server is stopped.
  void SeedDefenders(int count);
  static std::string DefenderId(int n);

  void StartServer();
  void KillServer();
  testsupport::ServerProcess& server() { return *server_; }

  // Signed in, with a status at rank 500 and a user document with no gold.
  Player NewAttacker(const std::string& name);
  // Another connection with the same player's token.
  std::unique_ptr<testsupport::HttpTestClient> SecondConnection(const Player& player);

 private:
  std::string logPath_;
  std::optional<testsupport::ServerProcess> server_;
};

// The game's lock: read the status with its version; while unlocked, merge the lock fields on
// that version; on Aborted read again, five attempts in all.
LockResult TryLock(testsupport::HttpTestClient& client, const std::string& defender);

// The reward deposit the game adds after a lock, with the stakes of two rank-500 players.
// Answers its generated id.
std::string AddDeposit(Player& attacker, const std::string& defender);

// POST /v1/functions/battleFinish for a deposit.
testsupport::HttpResponse BattleFinish(testsupport::HttpTestClient& client,
                                       const std::string& attackerUid, const std::string& deposit,
                                       const std::string& defender, int star);

// A stored document, read through the server (a test failure when it is absent).
backend::Document ReadDocument(testsupport::HttpTestClient& client, const std::string& collection,
                               const std::string& id);
// A field of `document`; 0 or false (and a test failure) when it is absent or of another type.
std::int64_t IntegerField(const backend::Document& document, const std::string& field);
bool BoolField(const backend::Document& document, const std::string& field);

}  // namespace servertest
