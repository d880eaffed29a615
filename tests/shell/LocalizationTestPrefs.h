// Test helper: the process-wide preferences, bound to a temporary folder on first use, so the
// saved language of one test never reaches the user's data directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Files.h"
#include "platform/core/Prefs.h"

inline std::filesystem::path TempPrefsDir() {
  return std::filesystem::temp_directory_path() /
         ("siege-shell-prefs-" + std::to_string(::getpid()));
}

inline engine::Prefs& TempPrefs() {
  static engine::Prefs* prefs = [] {
    engine::Files::SetDataDir(TempPrefsDir());
    engine::Prefs* bound = &engine::Prefs::Get();
    engine::Files::ResetDataDir();
    return bound;
  }();
  return *prefs;
}

struct RemoveTempPrefsDir : ::testing::Environment {
  void TearDown() override { std::filesystem::remove_all(TempPrefsDir()); }
};
inline const auto* const removeTempPrefsDir =
    ::testing::AddGlobalTestEnvironment(new RemoveTempPrefsDir);
