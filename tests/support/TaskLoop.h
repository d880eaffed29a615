// Test helper: runs a headless engine's frames until a task (a backend call, usually) has
// finished. `Self` has an `engine` member (engine::Engine).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Task.h"

template <class Self>
class TaskLoop {
 public:
  static constexpr std::chrono::seconds TIMEOUT{20};

  // Runs frames until `done` holds; throws after TIMEOUT of real time.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + TIMEOUT;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("the backend did not finish in time");
      static_cast<Self&>(*this).engine.RunFrame();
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
