// A real siege-server process on each storage engine, with a short presence lease, its log in
// a file, and signed-in players talking to it over HTTP.
#pragma once

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "backend/StoreFixture.h"
#include "support/HttpTestClient.h"
#include "support/ServerProcess.h"

namespace backend::test {

// The uid and token are copies taken at sign-in. Signing in again through http leaves them naming
// the earlier account. The unique_ptr makes a Player movable but not copyable.
struct Player {
  std::unique_ptr<testsupport::HttpTestClient> http;
  std::string uid;
  std::string token;
};

class ServerTest : public StoreTest {
 protected:
  // Short, so that tests which wait for a lease to run out finish quickly; their timeouts are
  // derived from it.
  static constexpr int kLeaseSeconds = 2;

  void SetUp() override {
    StoreTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterized tests contain a slash, as in "DocumentLifecycle/0", which would be
    // taken as a directory in the log path.
    std::replace(name.begin(), name.end(), '/', '-');
    // The process id keeps test processes running side by side from sharing a log.
    logPath_ =
        ::testing::TempDir() + "siege-server-" + std::to_string(::getpid()) + "-" + name + ".log";
    std::remove(logPath_.c_str());
    testsupport::ServerProcessOptions options;
    options.db = url();
    options.args = {"--threads", "2", "--presence-lease-seconds", std::to_string(kLeaseSeconds)};
    options.logPath = logPath_;
    server_.emplace(options);
  }

  void TearDown() override {
    // There is no server when SetUp returned early, and a test may already have stopped it.
    // Otherwise a clean exit is part of every test.
    if (server_ && server_->running()) {
      EXPECT_EQ(server_->Stop(), 0);
    }
    // The process has to be gone before the base tears down the database it uses.
    server_.reset();
    StoreTest::TearDown();
  }

  testsupport::ServerProcess& server() { return *server_; }

  std::unique_ptr<testsupport::HttpTestClient> Client() {
    return std::make_unique<testsupport::HttpTestClient>(server_->baseUrl());
  }

  Player SignIn() {
    Player player{Client(), "", ""};
    player.uid = player.http->SignIn();
    player.token = player.http->token();
    return player;
  }

  std::string Log() const {
    std::ifstream file(logPath_);
    std::stringstream text;
    // Reads the file afresh on each call; a missing file gives an empty string.
    text << file.rdbuf();
    return text.str();
  }

  // Polls `condition` for up to `timeout`.
  static bool Eventually(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    // The steady clock keeps the timeout right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last check, because the condition may have come true during the final sleep.
    return condition();
  }

 private:
  std::optional<testsupport::ServerProcess> server_;
  std::string logPath_;
};

}  // namespace backend::test
