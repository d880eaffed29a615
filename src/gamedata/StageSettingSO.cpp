/*
 * Reads the packaged stage list as JSON and expands it into single stages. Load fetches the text,
 * parses it through the two field mappings below and reports an unreadable or empty asset as a
 * DocumentError naming its path; Stages then flattens the level rows.
 */
#include "gamedata/StageSettingSO.h"

#include "platform/core/Files.h"
#include "platform/core/PackagedText.h"
#include "shell/PathConst.h"
#include "storage/db/DocumentFile.h"

template <>
struct JsonFields<MaxStageSetting> {
  static constexpr auto Properties = std::make_tuple(
      Property("Level", &MaxStageSetting::Level), Property("MaxWave", &MaxStageSetting::MaxWave));
};

template <>
struct JsonFields<StageSettingSO> {
  static constexpr auto Properties =
      std::make_tuple(Property("MaxStageSettingList", &StageSettingSO::MaxStageSettingList));
};

std::vector<StageNumber> StageSettingSO::Stages() const {
  std::vector<StageNumber> stages;
  // Waves count from 1: rows (1, 2) and (2, 1) give (1, 1), (1, 2), (2, 1). A row whose MaxWave is
  // 0 or less adds no stage.
  for (const MaxStageSetting& setting : MaxStageSettingList)
    for (int wave = 1; wave <= setting.MaxWave; ++wave)
      stages.push_back({setting.Level, wave});
  return stages;
}

StageSettingSO StageSettingSO::Load() {
  const std::string path = PathConst::STAGE_SETTING;
  std::string text;
  try {
    text = engine::PackagedText::ReadResource(path);
  } catch (const engine::FileError& error) {
    throw DocumentError(path, error.what());
  }
  auto setting = DocumentFile::Parse<StageSettingSO>(path, text);
  if (!setting)
    throw DocumentError(path, "empty");
  return *setting;
}
