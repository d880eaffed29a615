/*
 * Compares stages by both numbers and builds their text key, level before wave.
 */
#include "storage/prefs/StagePrefsDto.h"

#include <fmt/format.h>

bool StagePrefsDto::Equals(const StagePrefsDto& other) const {
  return Level == other.Level && Wave == other.Wave;
}

std::string StagePrefsDto::GetClearDataKeyName() const {
  return fmt::format("{0}_{1}", Level, Wave);
}
