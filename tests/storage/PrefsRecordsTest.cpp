// Preference records: defaults of a fresh install, saved values on disk, and the stage record's
// key name and next-stage walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Prefs.h"
#include "shell/LocalizationTestPrefs.h"
#include "storage/prefs/CraftPrefs.h"
#include "storage/prefs/SettingPrefs.h"
#include "storage/prefs/StagePrefs.h"
#include "storage/prefs/StagePrefsDto.h"

namespace {

constexpr const char* KEYS[] = {StagePrefs::KEY_STAGE_LEVEL, StagePrefs::KEY_STAGE_WAVE,
                                CraftPrefs::KEY_CRAFT_INDEX, SettingPrefs::KEY_BGM_VOLUME,
                                SettingPrefs::KEY_SE_VOLUME};

struct PrefsRecordsFixture : ::testing::Test {
  void SetUp() override { Forget(); }
  void TearDown() override { Forget(); }
  static void Forget() {
    for (const char* key : KEYS)
      TempPrefs().DeleteKey(key);
    TempPrefs().Save();
  }
  // What a later run reads from the file.
  static engine::Prefs OnDisk() { return engine::Prefs(TempPrefs().path().parent_path()); }
};

// A stage table of the shape of the packaged stage setting.
struct StageTable {
  struct MaxStageSetting {
    int Level;
    int MaxWave;
  };
  std::vector<MaxStageSetting> MaxStageSettingList;
};

}  // namespace

TEST_F(PrefsRecordsFixture, FreshInstallLoadsStageOneOneSlotZeroAndUnsetVolumes) {
  StagePrefsDto stage = StagePrefs::Load();
  EXPECT_EQ(stage.Level, 1);
  EXPECT_EQ(stage.Wave, 1);
  EXPECT_EQ(CraftPrefs::Load().CraftIndex, 0);
  EXPECT_EQ(SettingPrefs::GetBGMVolume(), -1.0f);
  EXPECT_EQ(SettingPrefs::GetSEVolume(), -1.0f);
}

TEST_F(PrefsRecordsFixture, EachSaveReachesTheDiskUnderItsKeyAndLoadsBack) {
  StagePrefs::Save({3, 2});
  EXPECT_EQ(OnDisk().GetInt("KEY_STAGE_LEVEL"), 3);
  EXPECT_EQ(OnDisk().GetInt("KEY_STAGE_WAVE"), 2);

  CraftPrefs::Save({2});
  EXPECT_EQ(OnDisk().GetInt("KEY_CRAFT_INDEX"), 2);

  SettingPrefs::SaveBGMVolume(0.25f);
  EXPECT_EQ(OnDisk().GetFloat("KEY_BGM_VOLUME"), 0.25f);
  SettingPrefs::SaveSEVolume(0.0f);
  EXPECT_EQ(OnDisk().GetFloat("KEY_SE_VOLUME", -5.0f), 0.0f) << "a muted volume is a value";
  EXPECT_EQ(SettingPrefs::GetBGMVolume(), 0.25f) << "the volumes are kept apart";

  EXPECT_TRUE(StagePrefs::Load().Equals({3, 2}));
  EXPECT_EQ(CraftPrefs::Load().CraftIndex, 2);
  EXPECT_EQ(SettingPrefs::GetSEVolume(), 0.0f);
}

TEST(StagePrefsDto, EqualityAndClearDataKeyName) {
  EXPECT_TRUE(StagePrefsDto({2, 3}).Equals({2, 3}));
  EXPECT_FALSE(StagePrefsDto({2, 3}).Equals({3, 2}));
  EXPECT_FALSE(StagePrefsDto({2, 3}).Equals({2, 4}));
  EXPECT_EQ(StagePrefsDto({10, 1}).GetClearDataKeyName(), "10_1");
  EXPECT_EQ(StagePrefsDto({3, 12}).GetClearDataKeyName(), "3_12");
  EXPECT_EQ(StagePrefsDto{}.GetClearDataKeyName(), "1_1");
}

TEST(StagePrefsDto, SetNextStageWalksTheWavesOfEachLevelInTableOrder) {
  const StageTable table{{{1, 3}, {2, 5}, {7, 0}, {5, 1}}};
  struct Case {
    StagePrefsDto from;
    bool moved;
    StagePrefsDto to;
  };
  const Case cases[] = {
      {{1, 1}, true, {1, 2}},  {{1, 2}, true, {1, 3}},
      {{1, 3}, true, {2, 1}},   // the last wave of a level goes on to the next entry
      {{2, 5}, true, {5, 1}},   // an entry without waves is skipped; list order, not numbers
      {{5, 1}, false, {5, 1}},  // the last stage has no successor
      {{4, 1}, false, {4, 1}},  // nor a stage the table does not hold
      {{1, 4}, false, {1, 4}},  // nor a wave past the level's last
  };
  for (const Case& c : cases) {
    StagePrefsDto stage = c.from;
    SCOPED_TRACE(c.from.GetClearDataKeyName());
    EXPECT_EQ(stage.SetNextStage(table), c.moved);
    EXPECT_EQ(stage.GetClearDataKeyName(), c.to.GetClearDataKeyName());
  }
  StagePrefsDto stage;
  EXPECT_FALSE(stage.SetNextStage(StageTable{})) << "an empty table has no stages";
}
