// A service on a fresh store of each engine, with a clock the test moves and helpers that
// make players the way the game's first start and matchmaking do.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "backend/StoreFixture.h"
#include "backend/core/Service.h"
#include "backend/protocol/Stakes.h"
#include "backend/store/Store.h"

namespace backend::test {

// 2026-12-23T10:00:00Z.
inline constexpr std::int64_t kStartMicros = 1'798'020'000'000'000;
// 2000-01-01T00:00:00Z.
inline constexpr Timestamp kYear2000{946'684'800'000'000};

// Builds an unconditional merge: the last member, the precondition, stays empty, so the write does
// not depend on a version read earlier. Fields and transforms travel in one Write and are
// committed together.
inline Write MergeOf(std::string collection, std::string id, Fields fields,
                     std::vector<FieldTransform> transforms = {}) {
  return {WriteKind::Merge,  std::move(collection), std::move(id),
          std::move(fields), std::move(transforms), {}};
}

// A field named here must not also carry a value in the same Write's fields; the value is filled
// in at commit time.
inline FieldTransform ServerTime(std::string field) {
  return {std::move(field), FieldTransform::Kind::ServerTimestamp, {}};
}

inline FieldTransform IncrementBy(std::string field, Value by) {
  return {std::move(field), FieldTransform::Kind::Increment, std::move(by)};
}

// The matchmaking lock of another player's status.
inline Write LockOf(const std::string& defender, std::int64_t battleRandom = 1500) {
  return MergeOf("status", defender, {{"isInBattle", true}, {"battleRandom", battleRandom}},
                 {ServerTime("lastBeingAttacked")});
}

// The fortress is stored as one string field, not as nested fields. Adjacent raw literals join
// into a single JSON text, so the commas between items sit at the ends of the pieces: two craft
// items and one crystal.
inline std::string SmallFortress() {
  return R"({"CraftItems":[{"Id":4,"Position":{"x":5.5,"y":1.8,"z":0.0}},)"
         R"({"Id":1001,"Position":{"x":6.8,"y":0.9,"z":0.0}}],)"
         R"("MiniCrystals":[{"x":4.0,"y":-0.97,"z":0.0}]})";
}

// The store comes up first and the service is built on it; teardown runs the other way round.
// Tests act through service() and check the outcome with Stored() or Field(), which read the store
// itself.
class ServiceTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
    // checked here before store() is used. service_ then stays null, which TearDown accepts.
    if (IsSkipped() || HasFatalFailure())
      return;
    service_ = MakeService();
  }
  void TearDown() override {
    // The service holds a pointer to the store without owning it, so it must be gone before the
    // base tears the store down.
    service_.reset();
    StoreTest::TearDown();
  }

  ServiceOptions Options() {
    ServiceOptions options;
    options.instanceId = "test-instance";
    // The clock reads now_ at each call instead of copying it. Services made from these options
    // therefore share one time, and a single Advance() moves them all. The lambda captures this,
    // so such a service must not outlive the fixture.
    options.clock = [this] { return Timestamp{now_.load()}; };
    return options;
  }
  // A service on this test's store (another instance of the same backend).
  std::unique_ptr<Service> MakeService(ServiceOptions options) {
    // The empty deleter makes this shared_ptr a plain borrow. With the default deleter, the first
    // service destroyed would delete the store that the fixture and other services still use.
    return std::make_unique<Service>(std::shared_ptr<IStore>(&store(), [](IStore*) {}),
                                     std::move(options));
  }
  std::unique_ptr<Service> MakeService() { return MakeService(Options()); }

  Service& service() { return *service_; }
  Timestamp Now() const { return {now_.load()}; }
  void Advance(std::chrono::seconds by) {
    // The clock counts microseconds, so Advance(2s) adds 2,000,000.
    now_ += std::chrono::duration_cast<std::chrono::microseconds>(by).count();
  }

  Caller SignIn() { return service().Authenticate(service().SignInAnonymously().token); }

  // A signed-in player as the first start and the name registration leave it.
  Caller Player(const std::string& name, std::int64_t rank = 500) {
    const Caller caller = SignIn();
    // Both documents go into one commit, so a player never exists with a user document but no
    // status. The explicit std::int64_t and std::string choose the type held by the Value; a bare
    // literal could select another type or fail to compile.
    service().Commit(caller, {MergeOf("users", caller.uid,
                                      {{"craftEntityJson", SmallFortress()},
                                       {"levelEntityJson", std::string("{}")},
                                       {"gold", std::int64_t{100}},
                                       {"gem", std::int64_t{0}},
                                       {"isTestAcount", false}}),
                              MergeOf("status", caller.uid,
                                      {{"rank", rank},
                                       {"isInBattle", false},
                                       {"battleRandom", std::int64_t{5}},
                                       {"isOnlineBattleReady", true},
                                       {"name", name},
                                       {"state", std::string("offline")},
                                       {"lastBeingAttacked", kYear2000}})});
    return caller;
  }

  std::int64_t RankOf(const std::string& uid) {
    // Throws std::bad_variant_access when the stored rank is not a 64-bit integer, for example
    // when it was written as a double.
    return std::get<std::int64_t>(Field("status", uid, "rank"));
  }

  // A reward deposit with the stakes the matchmaking puts up.
  Write DepositOf(const Caller& attacker, const std::string& defender) {
    // The defender's rank goes first; swapping the two would invert the stakes. A 500 attacker
    // against a 900 defender stands to win about 54.5 and lose about 3.6. Ranks are read from the
    // store now, so both players need a status document with a rank.
    const RewardRank stakes =
        GetRewardRank(static_cast<int>(RankOf(defender)), static_cast<int>(RankOf(attacker.uid)));
    return {WriteKind::Create,
            "rewardDeposits",
            "",
            {{"uid", attacker.uid},
             {"opponentUid", defender},
             {"victoryRank", stakes.victory},
             {"defeatRank", stakes.defeat},
             {"gold", std::int64_t{kDepositGold}},
             {"levelEntityJson", std::string(R"({"Levels":{}})")},
             {"unitProductionDictEntityJson", std::string("{}")},
             {"name", std::string("attacker")},
             {"rank", RankOf(attacker.uid)},
             {"opponentName", std::string("defender")},
             {"opponentRank", RankOf(defender)}},
            {},
            {}};
  }

  // Locks the defender and deposits the stakes, as a successful search does; answers the
  // deposit's id.
  std::string LockAndDeposit(const Caller& attacker, const std::string& defender) {
    // Two separate commits, lock first: when the lock throws, no deposit has been made. The id is
    // taken from the second commit's result.
    service().Commit(attacker, {LockOf(defender)});
    return service().Commit(attacker, {DepositOf(attacker, defender)}).writes.at(0).id;
  }

  std::optional<Document> Stored(const std::string& collection, const std::string& id) {
    // Goes past the service and needs no caller, so the service's access rules play no part in
    // what a test sees.
    return store().Get(collection, id);
  }
  Value Field(const std::string& collection, const std::string& id, const std::string& field) {
    const std::optional<Document> document = Stored(collection, id);
    // A missing document and a missing field both give a default Value. Use Stored() where a test
    // must tell them apart.
    if (!document)
      return {};
    auto it = document->fields.find(field);
    return it == document->fields.end() ? Value{} : it->second;
  }

 private:
  std::atomic<std::int64_t> now_{kStartMicros};
  // Declared after now_, so it is destroyed before the clock it reads.
  std::unique_ptr<Service> service_;
};

// The code of the error `call` throws; fails the test when it throws none.
template <class Call>
Error::Code ErrorCodeOf(Call&& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.code();
  }
  // The failure is recorded but does not stop the test, so the Internal returned below cannot make
  // a test that expects Internal pass. Exceptions other than Error propagate to the caller.
  ADD_FAILURE() << "no error was thrown";
  return Error::Code::Internal;
}

}  // namespace backend::test
