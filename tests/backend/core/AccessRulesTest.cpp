/*
 * Runs the service's access rules on both storage engines, with three players made anew for each
 * test. Refusals are checked by error code: PermissionDenied for what the caller may not do,
 * InvalidArgument or TooLarge for content that is malformed or too big, Unauthenticated for a
 * caller without an identity. The tests cover refused writes, accepted writes, battle locks,
 * reward deposits and reads. They build on one another's order of steps: a deposit needs a lock
 * taken by the same caller, and a battle history needs a finished deposit.
 */
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ServiceFixture.h"

namespace backend::test {
namespace {

class AccessRulesTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it must be
    // tested here before the players are created in a store that may not be open.
    if (IsSkipped() || HasFatalFailure())
      return;
    alice = Player("alice", 500);
    bob = Player("bob", 900);
    carol = Player("carol", 500);
  }

  // Versions of every player document, to show that a refused write changed nothing.
  std::vector<std::int64_t> Versions() {
    // Six numbers in a fixed order, users before status for each player, so two results can be
    // compared as whole vectors. Both documents of each player must exist, because the result of
    // Stored is dereferenced unchecked.
    std::vector<std::int64_t> versions;
    for (const Caller* player : {&alice, &bob, &carol})
      for (const char* collection : {"users", "status"})
        versions.push_back(Stored(collection, player->uid)->version);
    return versions;
  }

  Caller alice, bob, carol;
};

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

// Builds a fortress text with the given number of equal pieces. Two pieces give
// {"CraftItems":[{"Id":3,...},{"Id":3,...}]}; zero pieces give an empty list.
std::string FortressOf(int pieces, int blockId = 3) {
  std::string items;
  for (int i = 0; i < pieces; ++i)
    items += (i ? "," : "") + std::string(R"({"Id":)") + std::to_string(blockId) +
             R"(,"Position":{"x":1.0,"y":2.0,"z":0.0}})";
  return R"({"CraftItems":[)" + items + "]}";
}

Write UserMerge(const std::string& uid, Fields fields) {
  return MergeOf("users", uid, std::move(fields));
}
Write StatusMerge(const std::string& uid, Fields fields) {
  return MergeOf("status", uid, std::move(fields));
}

TEST_P(AccessRulesTest, RefusedWritesSayWhyAndChangeNothing) {
  const std::string a = alice.uid;
  const std::string b = bob.uid;
  // A Set replaces the whole document, so leaving rank out of the fields would remove it; that
  // must be refused like a direct change.
  Write dropRank{WriteKind::Set, "status", a, {{"name", std::string("alice")}}, {}, {}};
  // A plain LockOf(bob) is accepted in ALockNeedsAReadyPlayerThatNobodyHolds, so each of the three
  // variants has only its own change as the reason for refusal.
  Write lockWithRank = LockOf(b);
  lockWithRank.fields["rank"] = std::int64_t{1};
  Write lockAsSet = LockOf(b);
  lockAsSet.kind = WriteKind::Set;
  Write lockWithoutTime = LockOf(b);
  // The transforms carry the server time of the attack; without them the lock would have no time
  // set by the server.
  lockWithoutTime.transforms.clear();

  struct Case {
    const char* what;
    Write write;
    Error::Code code;
  };
  // The InvalidArgument and TooLarge cases mostly aim at alice's own documents, so that ownership
  // cannot be the reason. Several sit one step past a limit whose last good value the next test
  // accepts: 501 pieces against 500, and a name of 33 characters against 32. The oversized text
  // holds 1 << 20 = 1048576 filler bytes, so it passes 1 MiB even before its JSON wrapping is
  // counted.
  const Case cases[] = {
      {"another player's user document", UserMerge(b, {{"gold", std::int64_t{0}}}),
       Error::Code::PermissionDenied},
      {"another player's gold by increment",
       MergeOf("users", b, {}, {IncrementBy("gold", std::int64_t{-100})}),
       Error::Code::PermissionDenied},
      {"an opponent's rank", StatusMerge(b, {{"rank", std::int64_t{1}}}),
       Error::Code::PermissionDenied},
      {"an opponent's name", StatusMerge(b, {{"name", std::string("loser")}}),
       Error::Code::PermissionDenied},
      {"a lock that also moves the rank", lockWithRank, Error::Code::PermissionDenied},
      {"a lock that replaces the document", lockAsSet, Error::Code::PermissionDenied},
      {"a lock without the server time", lockWithoutTime, Error::Code::PermissionDenied},
      {"own rank once set", StatusMerge(a, {{"rank", std::int64_t{5000}}}),
       Error::Code::PermissionDenied},
      {"own rank by increment", MergeOf("status", a, {}, {IncrementBy("rank", std::int64_t{1})}),
       Error::Code::PermissionDenied},
      {"own isInBattle once set", StatusMerge(a, {{"isInBattle", true}}),
       Error::Code::PermissionDenied},
      {"a set that drops the rank", dropRank, Error::Code::PermissionDenied},
      {"own status deleted",
       {WriteKind::Delete, "status", a, {}, {}, {}},
       Error::Code::PermissionDenied},
      {"a battle history",
       {WriteKind::Set, "battleHistories", "h1", {{"uid", a}}, {}, {}},
       Error::Code::PermissionDenied},
      {"the settings", MergeOf("settings", "1", {{"isMaintenance", true}}),
       Error::Code::PermissionDenied},
      {"an internal collection", MergeOf("_accounts", "x", {{"uid", a}}),
       Error::Code::PermissionDenied},
      {"the lock records", MergeOf("_locks", b, {{"uid", a}}), Error::Code::PermissionDenied},
      {"an unknown collection", MergeOf("players", a, {{"gold", std::int64_t{1}}}),
       Error::Code::PermissionDenied},
      {"an id with a slash", UserMerge(a + "/x", {{"gold", std::int64_t{1}}}),
       Error::Code::InvalidArgument},
      {"an id of 129 characters", UserMerge(std::string(129, 'a'), {{"gold", std::int64_t{1}}}),
       Error::Code::InvalidArgument},
      {"an unknown field", UserMerge(a, {{"isAdmin", true}}), Error::Code::InvalidArgument},
      {"gold as text", UserMerge(a, {{"gold", std::string("999")}}), Error::Code::InvalidArgument},
      {"gold incremented by a fraction", MergeOf("users", a, {}, {IncrementBy("gold", 0.5)}),
       Error::Code::InvalidArgument},
      {"a fortress that is not JSON", UserMerge(a, {{"craftEntityJson", std::string("{oops")}}),
       Error::Code::InvalidArgument},
      {"a fortress with an unknown block", UserMerge(a, {{"craftEntityJson", FortressOf(1, 2000)}}),
       Error::Code::InvalidArgument},
      {"a fortress of 501 pieces", UserMerge(a, {{"craftEntityJson", FortressOf(501)}}),
       Error::Code::InvalidArgument},
      {"a level text that is not an object", UserMerge(a, {{"levelEntityJson", std::string("[]")}}),
       Error::Code::InvalidArgument},
      {"payment ids that are not strings", UserMerge(a, {{"paymentIdsJson", std::string("[1,2]")}}),
       Error::Code::InvalidArgument},
      {"a document over 1 MiB",
       UserMerge(a, {{"levelEntityJson", R"({"pad":")" + std::string(1 << 20, 'x') + R"("})"}}),
       Error::Code::TooLarge},
      {"a name of 33 characters", StatusMerge(a, {{"name", std::string(33, 'n')}}),
       Error::Code::InvalidArgument},
      {"a name that is not UTF-8", StatusMerge(a, {{"name", std::string("\xff\xfe")}}),
       Error::Code::InvalidArgument},
      {"an unknown presence state", StatusMerge(a, {{"state", std::string("away")}}),
       Error::Code::InvalidArgument},
      {"lastChanged as a client value", StatusMerge(a, {{"lastChanged", Timestamp{1}}}),
       Error::Code::InvalidArgument},
  };
  // Taken once before all cases, so a single refused write that still changed a player document
  // shows up in the comparison after the loop.
  const std::vector<std::int64_t> before = Versions();
  for (const Case& c : cases) {
    // Catches the error here rather than using ErrorCodeOf, because the message has to be checked
    // too: a refusal must say something.
    try {
      service().Commit(alice, {c.write});
      // Not fatal, so one accepted write does not hide the results of the cases after it.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), c.code) << c.what << ": " << error.what();
      EXPECT_STRNE(error.what(), "") << c.what;
    }
  }
  EXPECT_EQ(Versions(), before);
  // Versions covers only users and status, so the lock record, which a half-applied lock could
  // leave behind, is looked up separately.
  EXPECT_FALSE(Stored("_locks", b));
}

TEST_P(AccessRulesTest, PlayersWriteTheirOwnDocumentsWithinTheRules) {
  const std::string a = alice.uid;
  // Used at the end: this caller may write the rank that alice can no longer change, because it
  // has no status of its own yet.
  const Caller fresh = SignIn();
  // The limit counts code points, not bytes: 32 characters of 3 bytes each make 96 bytes and must
  // still pass.
  const std::string japanese = Repeat("\xe5\x9f\x8e", 32);  // 32 code points, 96 bytes
  // These are the accepting side of the limits and field rules refused above. Writing rank 500
  // again passes because alice already has 500, while 5000 is refused.
  const std::vector<Write> accepted = {
      UserMerge(a, {{"craftEntityJson", FortressOf(500, 1008)},
                    {"paymentIdsJson", std::string(R"(["stage_1_1"])")}}),
      MergeOf("users", a, {}, {IncrementBy("gold", std::int64_t{400})}),
      StatusMerge(a, {{"name", japanese}, {"lastBeingAttacked", kYear2000}}),
      StatusMerge(a, {{"rank", std::int64_t{500}}}),  // unchanged
      MergeOf("status", a, {{"state", std::string("online")}}, {ServerTime("lastChanged")}),
  };
  // Commits one at a time and in order, so a failure names its own collection and does not undo
  // the others.
  for (const Write& write : accepted)
    EXPECT_NO_THROW(service().Commit(alice, {write})) << write.collection;
  // The increment of 400 is added to the stored gold of 100, which shows that it is not written as
  // a plain value.
  EXPECT_EQ(Field("users", a, "gold"), Value{std::int64_t{500}});
  EXPECT_EQ(Field("status", a, "name"), Value{japanese});

  // A first start writes its own defaults, rank included.
  EXPECT_NO_THROW(service().Commit(
      fresh, {StatusMerge(fresh.uid, {{"rank", std::int64_t{500}}, {"isInBattle", false}})}));
}

TEST_P(AccessRulesTest, ALockNeedsAReadyPlayerThatNobodyHolds) {
  // Writes its own first status with isOnlineBattleReady false, so the refused lock below comes
  // from not being ready rather than from being in battle.
  const Caller newcomer = SignIn();
  service().Commit(
      newcomer,
      {StatusMerge(newcomer.uid, {{"isOnlineBattleReady", false}, {"isInBattle", false}})});
  EXPECT_EQ(ErrorCodeOf([&] { service().Commit(alice, {LockOf(newcomer.uid)}); }),
            Error::Code::PermissionDenied);
  // A player without documents gets the same code as one who is not ready.
  EXPECT_EQ(ErrorCodeOf([&] { service().Commit(alice, {LockOf("nobody")}); }),
            Error::Code::PermissionDenied);

  // One lock has three effects, each checked below: the opponent is marked as in battle, the
  // attack time is the server's, and an internal record names the holder.
  service().Commit(alice, {LockOf(bob.uid)});
  EXPECT_EQ(Field("status", bob.uid, "isInBattle"), Value{true});
  EXPECT_EQ(Field("status", bob.uid, "lastBeingAttacked"), Value{Now()});
  EXPECT_EQ(Field("_locks", bob.uid, "uid"), Value{alice.uid});
  EXPECT_EQ(ErrorCodeOf([&] { service().Commit(carol, {LockOf(bob.uid)}); }),
            Error::Code::PermissionDenied);
  // The refused attempt by carol must not have taken over the record, so alice is still its
  // holder.
  EXPECT_EQ(Field("_locks", bob.uid, "uid"), Value{alice.uid});
}

TEST_P(AccessRulesTest, DepositsCarryTheStakesOfTheCallersFreshLock) {
  service().Commit(alice, {LockOf(bob.uid)});
  // Starts from a valid deposit and lets the caller alter it before the commit. With an empty
  // change it is accepted, as shown further down, so each refusal is due to the change alone.
  auto deposit = [&](auto change) {
    Write write = DepositOf(alice, bob.uid);
    change(write);
    return service().Commit(alice, {write});
  };
  // std::function is needed because some of the lambdas capture the players and so cannot become
  // plain function pointers.
  struct Case {
    const char* what;
    std::function<void(Write&)> change;
  };
  // All of these have the right shape but claim something the lock does not grant: other stakes,
  // another player or a chosen document id. Carol serves as the opponent nobody has locked.
  const Case refused[] = {
      {"a richer victory", [](Write& w) { w.fields["victoryRank"] = 54.5 + 10; }},
      {"a milder defeat", [](Write& w) { w.fields["defeatRank"] = 0.0; }},
      {"more gold", [](Write& w) { w.fields["gold"] = std::int64_t{120000}; }},
      {"someone else's deposit", [&](Write& w) { w.fields["uid"] = carol.uid; }},
      {"against oneself", [&](Write& w) { w.fields["opponentUid"] = alice.uid; }},
      {"an unlocked opponent", [&](Write& w) { w.fields["opponentUid"] = carol.uid; }},
      {"a chosen id", [](Write& w) { w.id = "mine"; }},
      {"as a merge", [](Write& w) { w.kind = WriteKind::Merge, w.id = "mine"; }},
  };
  for (const Case& c : refused)
    EXPECT_EQ(ErrorCodeOf([&] { deposit(c.change); }), Error::Code::PermissionDenied) << c.what;
  // An extra or missing field is a fault of form, so the code differs from that of the well-formed
  // claims above.
  EXPECT_EQ(ErrorCodeOf([&] { deposit([](Write& w) { w.fields["extra"] = true; }); }),
            Error::Code::InvalidArgument);
  EXPECT_EQ(ErrorCodeOf([&] { deposit([](Write& w) { w.fields.erase("defeatRank"); }); }),
            Error::Code::InvalidArgument);
  // No filter and no limit are given, and the store is asked directly, past the access rules, so a
  // deposit by any player would be found.
  EXPECT_TRUE(store().RunQuery({"rewardDeposits", {}, std::nullopt, 0}).empty());

  // The id comes from the commit result, because the service chooses it; the case with a chosen id
  // above is refused.
  const std::string id = deposit([](Write&) {}).writes[0].id;
  EXPECT_EQ(id.size(), 20u);
  EXPECT_EQ(Field("_deposits", id, "state"), Value{std::string("open")});

  // A lock older than the deposit window takes no deposit.
  service().Commit(carol, {LockOf(alice.uid)});
  // Only time separates this deposit from the accepted one: the lock is carol's own and nothing is
  // altered.
  Advance(std::chrono::seconds(61));
  EXPECT_EQ(ErrorCodeOf([&] { service().Commit(carol, {DepositOf(carol, alice.uid)}); }),
            Error::Code::PermissionDenied);
}

TEST_P(AccessRulesTest, ReadsFollowTheRules) {
  // The lock must come first, since the deposit below is accepted only from the player who holds
  // the opponent.
  service().Commit(alice, {LockOf(bob.uid)});
  const std::string deposit = service().Commit(alice, {DepositOf(alice, bob.uid)}).writes[0].id;

  EXPECT_TRUE(service().Get(carol, "users", bob.uid));
  EXPECT_TRUE(service().Get(carol, "status", bob.uid));
  EXPECT_TRUE(service().Get(carol, "settings", "1"));
  EXPECT_TRUE(service().Get(alice, "rewardDeposits", deposit));
  // A missing document in a readable collection gives an empty result, not an error.
  EXPECT_FALSE(service().Get(alice, "users", "nobody"));

  struct Case {
    const char* what;
    std::string collection, id;
    Error::Code code;
  };
  // All of these are asked by bob. He is the opponent in the deposit but not its owner, and may
  // not read it; the lock record is closed to him although it concerns him.
  const Case refused[] = {
      {"someone else's deposit", "rewardDeposits", deposit, Error::Code::PermissionDenied},
      {"another settings document", "settings", "2", Error::Code::PermissionDenied},
      {"an account record", "_accounts", "x", Error::Code::PermissionDenied},
      {"a lock record", "_locks", bob.uid, Error::Code::PermissionDenied},
      {"a bad id", "users", "../x", Error::Code::InvalidArgument},
  };
  for (const Case& c : refused)
    EXPECT_EQ(ErrorCodeOf([&] { service().Get(bob, c.collection, c.id); }), c.code) << c.what;
  // A default Caller asks for a document that carol could read above, so only the missing identity
  // explains the refusal.
  EXPECT_EQ(ErrorCodeOf([&] { service().Get(Caller{}, "users", bob.uid); }),
            Error::Code::Unauthenticated);

  // Newest first and at most 10, limited to battles in which bob was the opponent.
  const Query byOpponent{"battleHistories",
                         {{"opponentUid", FilterOp::Equal, bob.uid}},
                         OrderBy{"createdAt", true},
                         10};
  // Finishing the battle turns the deposit into a history, so the query below has one result to
  // find.
  service().CallFunction(alice, "battleFinish",
                         {{"uid", alice.uid}, {"rewardDepositId", deposit}, {"star", 1}});
  EXPECT_EQ(service().RunQuery(bob, byOpponent).size(), 1u);
  // The same query is refused to carol, because its filter names bob; what counts is whether the
  // filter ties the result to the caller.
  EXPECT_EQ(ErrorCodeOf([&] { service().RunQuery(carol, byOpponent); }),
            Error::Code::PermissionDenied);
  // Without a filter the query could return other players' battles, so even a player who has a
  // history is refused.
  EXPECT_EQ(ErrorCodeOf([&] {
              service().RunQuery(bob, {"battleHistories", {}, std::nullopt, 0});
            }),
            Error::Code::PermissionDenied);
  // Deposits can be read singly by their owner, as above, but not listed, not even with a filter
  // on the caller's own uid.
  EXPECT_EQ(ErrorCodeOf([&] {
              service().RunQuery(
                  alice,
                  {"rewardDeposits", {{"uid", FilterOp::Equal, alice.uid}}, std::nullopt, 0});
            }),
            Error::Code::PermissionDenied);
  EXPECT_EQ(ErrorCodeOf([&] {
              service().RunQuery(alice, {"_accounts", {}, std::nullopt, 0});
            }),
            Error::Code::PermissionDenied);
  // The id is taken from bob's query so that the single reads can be tried by both sides: alice,
  // who attacked, may read it, and carol, who took no part, may not.
  const std::string history = service().RunQuery(bob, byOpponent)[0].id;
  EXPECT_TRUE(service().Get(alice, "battleHistories", history));
  EXPECT_EQ(ErrorCodeOf([&] { service().Get(carol, "battleHistories", history); }),
            Error::Code::PermissionDenied);
  // Status can be listed without a filter; the three results are the players that SetUp created.
  EXPECT_EQ(service().RunQuery(carol, {"status", {}, std::nullopt, 0}).size(), 3u);
}

// Supplies the engine parameter; without it the TEST_P cases would have no values to run with.
SIEGE_STORE_ENGINES(AccessRulesTest);

}  // namespace
}  // namespace backend::test
