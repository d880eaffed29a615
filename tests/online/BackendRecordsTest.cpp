// The backend documents: a new player's defaults, the version gate, the seed table, the
// history's defender view and the battle-finish answer.
#include <gtest/gtest.h>

#include "online/BattleHistoryDoc.h"
#include "online/BattleResultMessages.h"
#include "online/SettingDoc.h"
#include "online/UserDoc.h"
#include "storage/json/JsonText.h"
#include "storage/json/StoreSerializer.h"
#include "tests/online/ForcedDraws.h"

using engine::FieldValue;

// With an empty stored document every default counts as missing, so the difference to write back
// equals the whole merged result.
TEST(BackendRecordsTest, ANewPlayersUserDocumentHoldsTheStartingFortress) {
  DefeaultMergeResult fresh = CreateDefaultMergeAndDiffDict<UserDoc>({});
  EXPECT_EQ(fresh.Difference, fresh.Merge);
  EXPECT_EQ(fresh.Difference.size(), 5u) << "no paymentIdsJson among the defaults";
  EXPECT_EQ(fresh.Difference["levelEntityJson"], FieldValue(std::string("{}")));
  EXPECT_EQ(fresh.Difference["gold"], FieldValue(std::int64_t{0}));
  EXPECT_EQ(fresh.Difference["gem"], FieldValue(std::int64_t{0}));
  EXPECT_EQ(fresh.Difference["isTestAcount"], FieldValue(false));

  // Reading the merged fields back as a document shows that the default fortress text parses, not
  // merely that it is present.
  UserDoc user = ToDocument<UserDoc>(fresh.Merge);
  CraftEntity craft = user.CraftEntity();
  ASSERT_EQ(craft.CraftItems.size(), 21u);
  EXPECT_EQ(craft.CraftItems[0].Id, 4);
  EXPECT_FLOAT_EQ(craft.CraftItems[0].Position.x, 5.57407141f);
  EXPECT_EQ(craft.CraftItems[20].Id, 1001);
  EXPECT_FLOAT_EQ(craft.CraftItems[20].Position.y, 1.0024091f);
  ASSERT_EQ(craft.MiniCrystals.size(), 2u);
  EXPECT_FLOAT_EQ(craft.MiniCrystals[0].y, -0.970554769f);
  EXPECT_FLOAT_EQ(craft.MiniCrystals[1].x, 9.5f);
}

// One stored text gives two readings that differ for unlisted units: the owner sees 0, while an
// opponent is treated as having level 1.
TEST(BackendRecordsTest, LevelsReadAsTheOwnersOrAsAnOpponents) {
  UserDoc user;
  user.LevelEntityJson = R"({"Unit":{"2":4}})";
  EXPECT_EQ(user.LevelEntity().GetUnitLevel(2), 4);
  EXPECT_EQ(user.LevelEntity().GetUnitLevel(5), 0) << "unlisted: locked";
  EXPECT_EQ(user.EnemyLevelEntity().GetUnitLevel(5), 1) << "unlisted: level 1 as an opponent";
  // The crystal starts at level 1 for the owner as well, unlike an unlisted unit.
  EXPECT_EQ(UserDoc{}.LevelEntity().Crystal, 1);
  // Broken text is accepted on assignment. Parsing happens in the accessor, so that is where the
  // exception appears.
  user.CraftEntityJson = "{";
  EXPECT_THROW(user.CraftEntity(), JsonSyntaxError);
}

// The setting decides: a client behind it gets Update, one ahead of it gets Wait. The minor number
// counts only when the majors are equal, so 1.2.9 against 2.0 is Update although 2 is above 0.
// Parts compare as numbers, which puts 1.10 ahead of 1.9, and a third part is ignored.
TEST(BackendRecordsTest, CheckUpdateComparesMajorThenMinor) {
  using Status = SettingDoc::UpdateStatus;
  struct Case {
    const char* client;
    const char* setting;
    Status expected;
  } cases[] = {
      {"1.2.9", "1.2.0", Status::Ok},   {"1.2.9", "1.3", Status::Update},
      {"1.2.9", "1.1.5", Status::Wait}, {"1.2.9", "2.0", Status::Update},
      {"2.0", "1.9", Status::Wait},     {"1.10", "1.9", Status::Wait},
  };
  for (const Case& c : cases) {
    SettingDoc setting;
    setting.Version = c.setting;
    EXPECT_EQ(setting.CheckUpdate(c.client), c.expected) << c.client << " vs " << c.setting;
  }
  SettingDoc setting;
  setting.Version = "1.2";
  // Both major and minor must be present and numeric; "1..2" fails because its minor is empty.
  for (const char* bad : {"1.x", "1", "", "1..2", "a.b"})
    EXPECT_THROW(setting.CheckUpdate(bad), std::invalid_argument) << bad;
  // The setting's own version goes through the same check, so a blank one throws instead of
  // letting any client pass.
  setting.Version = "";
  EXPECT_THROW(setting.CheckUpdate("1.2"), std::invalid_argument) << "a settings without version";
}

TEST(BackendRecordsTest, GetRandomDrawsFromTheFirstRowHoldingTheRank) {
  // The two sample rows meet at 500. The lower bound is inclusive and the upper exclusive, so 500
  // draws from the upper row and 499 from the lower.
  RandomSeedRangeListEntity sample = RandomSeedRangeListEntity::Sample();
  RandomSeedRangeListEntity empty;
  // An engaged but empty list. It falls back to drawing from 1 up to but not including 11, whereas
  // a list that is absent altogether throws further down.
  empty.Items.emplace();
  RandomSeedRangeListEntity gap;
  // The rows overlap from 50 to 99, so rank 60 fits both and the earlier one wins. Rank 200 is
  // just past the exclusive end of the second row and gets the fallback range.
  gap.Items = std::vector<RandomSeedRange>{{0, 100, 50, 60}, {50, 200, 70, 80}};
  struct Case {
    const RandomSeedRangeListEntity* table;
    int rank;
    std::pair<int, int> range;
  } cases[] = {
      {&sample, 500, {1000, 2000}}, {&sample, 499, {0, 1000}}, {&sample, -5000, {0, 1000}},
      {&gap, 60, {50, 60}},         {&gap, 150, {70, 80}},     {&gap, 200, {1, 11}},
      {&empty, 500, {1, 11}},
  };
  for (const Case& c : cases) {
    // With no values queued, a draw returns the low end of its range, and each requested range is
    // recorded for comparison.
    ForcedDraws draws;
    EXPECT_EQ(c.table->GetRandom(c.rank), c.range.first);
    EXPECT_EQ(draws.ranges, (std::vector<std::pair<int, int>>{c.range})) << c.rank;
  }
  // The forced draws ended with the loop, so this seed is random and only its bounds can be
  // checked.
  int seed = sample.GetRandom(500);
  EXPECT_TRUE(seed >= 1000 && seed < 2000) << seed;

  SettingDoc setting;
  EXPECT_FALSE(setting.RandomSeedRangeListEntity().Items) << "{}: no table";
  EXPECT_THROW(setting.RandomSeedRangeListEntity().GetRandom(500), std::runtime_error);
  setting.RandomSeedRangeListEntityJson = SerializeForStore(sample);
  // The full text is compared, so renaming or reordering the serialized members fails here.
  EXPECT_EQ(setting.RandomSeedRangeListEntityJson,
            R"({"Items":[{"MaxRankExclusive":999999999,"MinRank":500,"MaxRandomExclusive":2000,)"
            R"("MinRandom":1000},{"MaxRankExclusive":500,"MinRank":-999999999,)"
            R"("MaxRandomExclusive":1000,"MinRandom":0}]})");
  ASSERT_TRUE(setting.RandomSeedRangeListEntity().Items);
  EXPECT_EQ(setting.RandomSeedRangeListEntity().Items->size(), 2u);
}

TEST(BackendRecordsTest, AHistoryShowsTheDefenderTheOppositeRankChange) {
  // The document records the attacker's change in rank. A loss of 12 for the attacker therefore
  // reads as a gain of 12 for the defender.
  BattleHistoryDoc history =
      ToDocument<BattleHistoryDoc>({{"star", std::int64_t{0}},
                                    {"rewardRank", std::int64_t{-12}},
                                    {"createdAt", backend::Timestamp{1798024337123456}}});
  EXPECT_EQ(history.OpponentRewardRank(), 12);

  // The local history file keeps the time as round-trip text.
  std::string text = SerializeForStore(history);
  // The timestamp counts microseconds, while the text has seven fractional digits: .123456 is
  // written as .1234560.
  EXPECT_NE(text.find(R"("CreatedAt":"2026-12-23T11:12:17.1234560+00:00")"), std::string::npos)
      << text;
  // Reading the text back must give the identical time, with no microseconds lost.
  EXPECT_EQ(DeserializeFromStore<BattleHistoryDoc>(text)->CreatedAt, history.CreatedAt);
  // The creation time has no default, so its key is left out of the merged document entirely.
  EXPECT_EQ(CreateDefaultMergeAndDiffDict<BattleHistoryDoc>({}).Merge.count("createdAt"), 0u);
}

TEST(BackendRecordsTest, TheBattleFinishAnswerMatchesNamesWithoutCase) {
  struct Case {
    // The result arrives in two forms. A bare literal becomes a JSON string that itself contains
    // JSON, and the third case is a real object; FromResult must accept both.
    nlohmann::json result;
    int rank;
    int gold;
  } cases[] = {
      {R"({"Rank":-20,"Gold":0})", -20, 0},
      {R"({"rank":12,"gold":800})", 12, 800},
      {nlohmann::json{{"RANK", 3}, {"gOLD", 400}}, 3, 400},
      {R"({"Rank":5})", 5, 0},
  };
  for (const Case& c : cases) {
    BattleResultResponse response = BattleResultResponse::FromResult(c.result);
    EXPECT_EQ(response.Rank, c.rank) << c.result.dump();
    EXPECT_EQ(response.Gold, c.gold) << c.result.dump();
  }
  // Invalid syntax, an array in place of an object and a number given as text all end in the same
  // exception type, so callers need to handle only one. A missing Gold, by contrast, reads as 0.
  for (const char* bad : {"not json", "[1]", R"({"Rank":"5"})"})
    EXPECT_THROW(BattleResultResponse::Parse(bad), std::invalid_argument) << bad;
}
