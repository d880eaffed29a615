// Test helper: a private files directory and a packaged-data root of their own, in a temporary
// folder removed after each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Files.h"
#include "platform/core/PackagedText.h"

struct StorageFixture : ::testing::Test {
  std::filesystem::path base;

  void SetUp() override {
    // The process id and the test name keep test processes that run at the same time out of each
    // other's folders.
    base = std::filesystem::temp_directory_path() /
           ("siege-storage-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "assets");
    // Both roots are global to the process, so TearDown has to reset them or the next test would
    // see a deleted folder. The data folder itself is not created here.
    engine::Files::SetDataDir(base / "data");
    engine::PackagedText::SetRoot(base / "assets");
  }
  void TearDown() override {
    engine::Files::ResetDataDir();
    engine::PackagedText::ClearRoot();
    std::filesystem::remove_all(base);
  }

  std::filesystem::path StorageFile(const std::string& name) const {
    return base / "data" / "Storage" / (name + ".json");
  }
  static void Put(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes can be read once Put
    // returns. Binary mode keeps them unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  void PutStored(const std::string& name, const std::string& bytes) const {
    Put(StorageFile(name), bytes);
  }
  void PutPackaged(const std::string& key, const std::string& bytes) const {
    Put(base / "assets" / (key + ".json"), bytes);
  }
  // A missing file reads as an empty string.
  static std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

inline constexpr const char* BOM = "\xEF\xBB\xBF";
