// "settings"/"1": the operators' live settings (app version gate, maintenance, matchmaking
// seeds, advert frequency).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/DocumentMapping.h"
#include "online/RandomSeedRange.h"

struct SettingDoc {
  static constexpr const char* Id = "1";
  static constexpr int DEFAULT_AD_FREQUENCY = 4;

  enum class UpdateStatus { Ok = 0, Wait = 1, Update = 2 };

  // "major.minor", optionally followed by more parts.
  std::string Version;
  bool IsMaintenance = false;
  std::optional<backend::Timestamp> ScheduledEndTime;
  std::string RandomSeedRangeListEntityJson = "{}";
  int AdFrequency = DEFAULT_AD_FREQUENCY;

  // Update when the client is older than Version (by major, then minor), Wait when newer.
  // Throws std::invalid_argument unless both versions have a numeric major and minor part.
  UpdateStatus CheckUpdate(std::string_view clientVersion) const;
  // Parsed on every call; throws JsonSyntaxError or JsonTypeError for malformed text.
  ::RandomSeedRangeListEntity RandomSeedRangeListEntity() const;
};

template <>
struct DocumentFields<SettingDoc> {
  static constexpr auto Properties = std::make_tuple(
      DocProperty("Version", &SettingDoc::Version),
      DocProperty("IsMaintenance", &SettingDoc::IsMaintenance),
      DocProperty("ScheduledEndTime", &SettingDoc::ScheduledEndTime),
      DocProperty("RandomSeedRangeListEntityJson", &SettingDoc::RandomSeedRangeListEntityJson),
      DocProperty("AdFrequency", &SettingDoc::AdFrequency));
};
