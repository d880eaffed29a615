// Test helper: a headless engine whose loop finishes backend tasks, and a data directory of the
// test's own that is removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/Backend.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"
#include "platform/headless/HeadlessPlatform.h"
#include "support/TaskLoop.h"

struct BackendLoop : ::testing::Test, TaskLoop<BackendLoop> {
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / FolderName();
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};

  BackendLoop() {
    std::filesystem::remove_all(dataDir);
    engine::InstallCoreSystems(engine);
  }
  ~BackendLoop() override { std::filesystem::remove_all(dataDir); }

  // One folder per process and test; a parameterised test's "/" stays out of the path.
  static std::string FolderName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return "siege-backend-" + std::to_string(::getpid()) + "-" + name;
  }
};

// `dir`, created when missing.
inline std::filesystem::path CreatedDir(std::filesystem::path dir) {
  std::filesystem::create_directories(dir);
  return dir;
}
