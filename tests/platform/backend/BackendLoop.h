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

struct BackendLoop : ::testing::Test {
  static constexpr std::chrono::seconds TIMEOUT{20};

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

  // Runs frames until `done` holds; fails the test after TIMEOUT of real time.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + TIMEOUT;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("the backend did not finish in time");
      engine.RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The task's result once the loop has finished it (rethrows its failure).
  template <class T>
  T Await(engine::Task<T> task) {
    RunUntil([&] { return task.IsCompleted(); });
    if constexpr (std::is_void_v<T>)
      task.Result();
    else
      return std::move(task.Result());
  }

  // The code the task failed with; a test failure when it succeeds.
  template <class T>
  engine::BackendError::Code CodeOf(engine::Task<T> task) {
    try {
      Await(std::move(task));
    } catch (const engine::BackendError& e) {
      return e.code();
    }
    ADD_FAILURE() << "the call succeeded";
    return engine::BackendError::Code::Internal;
  }
};

// `dir`, created when missing.
inline std::filesystem::path CreatedDir(std::filesystem::path dir) {
  std::filesystem::create_directories(dir);
  return dir;
}
