// The backend API on a real backend: the player's own documents, pay-once gold, the settings,
// the ranking and presence.
#include <gtest/gtest.h>

#include "online/FirestoreAPI.h"
#include "storage/json/StoreSerializer.h"
#include "tests/online/InterposedBackend.h"
#include "tests/online/OnlineWorld.h"

using engine::BackendError;
using engine::FieldMap;
using engine::FieldValue;
using Code = engine::BackendError::Code;

namespace {

// The fallback of -1 is a value no test expects, so a missing field cannot pass for a stored zero.
std::int64_t Int(const FieldMap& fields, const char* name) {
  return engine::IntField(fields, name, -1);
}

// A field of another type, null included, also reads as "(absent)", so a comparison fails with a
// readable text instead of std::get throwing.
std::string Text(const FieldMap& fields, const char* name) {
  auto found = fields.find(name);
  return found != fields.end() && std::holds_alternative<std::string>(found->second)
             ? std::get<std::string>(found->second)
             : "(absent)";
}

// Another writer's increment of the player's gold (a battle reward, say).
std::vector<backend::Write> GoldIncrement(const std::string& uid, std::int64_t by) {
  // The write carries an increment rather than a total, so it adds to whatever gold is stored when
  // it is applied. It still changes the document, which is what upsets a payment that has read it
  // already.
  backend::Write write;
  write.kind = backend::WriteKind::Update;
  write.collection = FirestoreAPI::PATH_USERS;
  write.id = uid;
  write.transforms.push_back(
      {FirestoreAPI::FIELD_GOLD, backend::FieldTransform::Kind::Increment, by});
  return {write};
}

}  // namespace

using FirestoreAPITest = OnlineTest;

TEST_P(FirestoreAPITest, UpdatesNeedTheDocumentAndEmptyWritesSendNothing) {
  // Reading a document that does not exist gives an empty map, whereas updating it fails.
  EXPECT_TRUE(Await(FirestoreAPI::GetUserDictAsync()).empty());
  EXPECT_TRUE(Await(FirestoreAPI::GetStatusDictAsync()).empty());
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateGold(5)), Code::NotFound);
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateCraft(StartingCraftEntity())), Code::NotFound);
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateLevel("{}", 10)), Code::NotFound);
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdatePlayerNameForFirstBattle("Ann")), Code::NotFound);
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateGoldOnceAsync(5, "stage_reward:1_1")), Code::NotFound);

  // Nothing is sent: no failure on the missing document, and none is created.
  Await(FirestoreAPI::UpdateGold(0));
  Await(FirestoreAPI::SetUserAsync({}));
  Await(FirestoreAPI::SetStatusAsync({}));
  EXPECT_TRUE(Await(FirestoreAPI::GetUserDictAsync()).empty());
  EXPECT_TRUE(Await(FirestoreAPI::GetStatusDictAsync()).empty());
}

TEST_P(FirestoreAPITest, TheUserDocumentIsMergedUpdatedAndIncremented) {
  // The second write names gold alone, so the level text written by the first shows whether the
  // other fields survive.
  Await(FirestoreAPI::SetUserAsync(CreateDefaultMergeAndDiffDict<UserDoc>({}).Difference));
  Await(FirestoreAPI::SetUserAsync({{"gold", std::int64_t{1000}}}));
  FieldMap user = Await(FirestoreAPI::GetUserDictAsync());
  EXPECT_EQ(Int(user, "gold"), 1000);
  EXPECT_EQ(Text(user, "levelEntityJson"), "{}") << "a merge keeps the other fields";

  CraftEntity craft = StartingCraftEntity();
  // One item fewer than the starting set, so the 20 items read back below must come from the
  // stored text and not from a default.
  craft.CraftItems.pop_back();
  Await(FirestoreAPI::UpdateCraft(craft));
  // The second argument is the price: the level text is replaced and 300 gold is taken in the same
  // call.
  Await(FirestoreAPI::UpdateLevel(R"({"Crystal":2})", 300));
  Await(FirestoreAPI::UpdateGold(250));
  Await(FirestoreAPI::UpdateGold(-50));
  user = Await(FirestoreAPI::GetUserDictAsync());
  EXPECT_EQ(Text(user, "craftEntityJson"), SerializeForStore(craft));
  EXPECT_EQ(ToDocument<UserDoc>(user).CraftEntity().CraftItems.size(), 20u);
  EXPECT_EQ(Text(user, "levelEntityJson"), R"({"Crystal":2})");
  // The increments add up to 900.
  EXPECT_EQ(Int(user, "gold"), 1000 - 300 + 250 - 50);
}

TEST_P(FirestoreAPITest, GoldForAPaymentIsAddedOnceEvenWhenTheDocumentChangesMeanwhile) {
  CreateOwnDocuments();
  // The result tells whether this call paid. The second call finds its id in the stored list and
  // returns false, leaving 500, and the new id then brings the gold to 800.
  EXPECT_TRUE(Await(FirestoreAPI::UpdateGoldOnceAsync(500, "stage_reward:1_5")));
  EXPECT_FALSE(Await(FirestoreAPI::UpdateGoldOnceAsync(500, "stage_reward:1_5")));
  EXPECT_TRUE(Await(FirestoreAPI::UpdateGoldOnceAsync(300, "stage_reward:1_6")));
  FieldMap user = Await(FirestoreAPI::GetUserDictAsync());
  EXPECT_EQ(Int(user, "gold"), 800);
  EXPECT_EQ(Text(user, "paymentIdsJson"), R"(["stage_reward:1_5","stage_reward:1_6"])");
  // Without an id a repeated payment could not be recognised, so an empty one is refused.
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateGoldOnceAsync(5, "")), Code::InvalidArgument);

  // A battle reward lands between the read and the commit: the payment reruns on the new
  // document and both amounts are kept.
  auto interposed = std::make_shared<InterposedBackend>(me);
  // The step commits through the inner backend, so its write is not counted in the commits of the
  // interposed one. It runs once, which lets the rerun read an undisturbed document.
  interposed->afterGet = [&]() -> engine::Task<void> {
    co_await me->CommitAsync(GoldIncrement(me->userId(), 40));
  };
  // The API works on the current backend, so from here its reads and commits pass through the
  // interposed one.
  engine::SetCurrentBackend(interposed);
  EXPECT_TRUE(Await(FirestoreAPI::UpdateGoldOnceAsync(100, "stage_reward:2_1")));
  EXPECT_EQ(interposed->commits, 2) << "one lost race, one rerun";
  // The total is 940. Had the first attempt written a sum based on its stale read, the 40 would be
  // lost.
  EXPECT_EQ(Int(Await(FirestoreAPI::GetUserDictAsync()), "gold"), 800 + 40 + 100);
}

TEST_P(FirestoreAPITest, ATransactionThatKeepsLosingFailsAfterFiveAttempts) {
  CreateOwnDocuments();
  auto interposed = std::make_shared<InterposedBackend>(me);
  // The interposed backend clears the hook before running it, so the step arms itself again and
  // spoils every attempt. It needs a named std::function to be able to refer to itself.
  std::function<engine::Task<void>()> interfere = [&]() -> engine::Task<void> {
    co_await me->CommitAsync(GoldIncrement(me->userId(), 1));
    interposed->afterGet = interfere;
  };
  interposed->afterGet = interfere;
  engine::SetCurrentBackend(interposed);
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateGoldOnceAsync(100, "stage_reward:3_1")), Code::Aborted);
  EXPECT_EQ(interposed->commits, FirestoreAPI::MAX_TRANSACTION_ATTEMPTS);
  // Disarmed, or the read below would set off one more increment.
  interposed->afterGet = nullptr;
  FieldMap user = Await(FirestoreAPI::GetUserDictAsync());
  // Five attempts each let one increment of 1 through.
  EXPECT_EQ(Int(user, "gold"), 5) << "only the interfering increments";
  // The payment id is committed together with the gold, so a payment that failed leaves no trace
  // and can be tried again.
  EXPECT_EQ(Text(user, "paymentIdsJson"), "(absent)");
}

TEST_P(FirestoreAPITest, RegisteringANameMakesThePlayerReadyAndNeverAttacked) {
  CreateOwnDocuments();
  Await(FirestoreAPI::UpdatePlayerNameForFirstBattle("Ann"));
  StatusDoc status = ToDocument<StatusDoc>(Await(FirestoreAPI::GetStatusDictAsync()));
  EXPECT_TRUE(status.IsOnlineBattleReady);
  EXPECT_EQ(status.Name, "Ann");
  // "Never attacked" is stored as a fixed early date rather than null, so the field always holds a
  // time once the player is ready.
  EXPECT_EQ(status.LastBeingAttacked, FirestoreAPI::DEFAULT_LAST_BEING_ATTACKED_DATE_TIME);
  EXPECT_EQ(TimestampConverter::Format(*status.LastBeingAttacked),
            "2000-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(status.Rank, StatusDoc::DEFAULT_RANK);
}

TEST_P(FirestoreAPITest, TheSettingsDocumentIsReadWhole) {
  SettingDoc setting = Await(FirestoreAPI::GetSettingAsync());
  EXPECT_FALSE(setting.Version.empty());
  EXPECT_EQ(setting.CheckUpdate(setting.Version), SettingDoc::UpdateStatus::Ok);
  EXPECT_FALSE(setting.IsMaintenance);
  EXPECT_EQ(setting.AdFrequency, 4);
  // Items may be absent, so this stops the test before the next line dereferences it.
  ASSERT_TRUE(setting.RandomSeedRangeListEntity().Items);
  EXPECT_FALSE(setting.RandomSeedRangeListEntity().Items->empty());
}

TEST_P(FirestoreAPITest, TheRankingListsOnlyReadyPlayersBestFirst) {
  CreateOwnDocuments({{"rank", std::int64_t{9000}}});  // not ready: never listed
  auto second = AddRival("Bob", 700, 5);
  auto first = AddRival("Cid", 900, 5);
  auto unnamed = AddRival("", 600, 5);
  AddRival("Dan", 800, 5, {{"isOnlineBattleReady", false}});
  AddRival("Fay", 950, 5, {{"isOnlineBattleReady", FieldValue()}});  // never written
  AddRival("Eve", 650, 5);

  // The filter has to apply before the limit. The four highest ranks overall are 9000, 950, 900
  // and 800, and of those only Cid is ready, so limiting first would return a single row. The
  // ready players in order are 900, 700, 650 and 600.
  std::vector<ItemRanking> ranking = Await(FirestoreAPI::GetRankingAsync(4));
  ASSERT_EQ(ranking.size(), 4u);
  EXPECT_EQ(ranking[0].UserId, first->userId());
  EXPECT_EQ(ranking[0].Name, "Cid");
  EXPECT_EQ(ranking[0].Rank, 900);
  EXPECT_EQ(ranking[1].UserId, second->userId());
  EXPECT_EQ(ranking[2].Name, "Eve");
  EXPECT_EQ(ranking[3].UserId, unnamed->userId());
  // An empty name is replaced for display, and the player is still listed.
  EXPECT_EQ(ranking[3].Name, "Unknown");
  // A larger limit brings in nobody else, which confirms that the others were filtered out and not
  // merely cut off.
  EXPECT_EQ(Await(FirestoreAPI::GetRankingAsync(10)).size(), 4u);
}

TEST_P(FirestoreAPITest, WatchingPresenceMarksTheStatusOnline) {
  // Starting as offline means that "online" can only come from the presence watch.
  CreateOwnDocuments({{"state", std::string("offline")}});
  FirestoreAPI::WatchPresence();
  // A second call must do no harm.
  FirestoreAPI::WatchPresence();
  EXPECT_TRUE(FirestoreAPI::InfoConnectedChangedHandler());
  // The state may be written after WatchPresence has returned, so the test keeps reading until it
  // shows up.
  RunUntil([&] { return Text(Await(FirestoreAPI::GetStatusDictAsync()), "state") == "online"; });
  StatusDoc status = ToDocument<StatusDoc>(Await(FirestoreAPI::GetStatusDictAsync()));
  EXPECT_TRUE(status.LastChanged.has_value());
  EXPECT_EQ(status.Rank, StatusDoc::DEFAULT_RANK) << "merged into the document";
}

// The parameterised tests above run only through this line, once for each world.
INSTANTIATE_TEST_SUITE_P(Worlds, FirestoreAPITest, ALL_WORLDS, WorldName);
