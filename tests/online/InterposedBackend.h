// Test helper: a backend that passes every call to another one, and runs a step of the test
// right after a document read or a query has answered (before the caller sees the answer), to
// put another player's write in between.
#pragma once

#include <functional>
#include <memory>

#include "platform/Backend.h"

class InterposedBackend : public engine::IBackend {
 public:
  using Step = std::function<engine::Task<void>()>;

  explicit InterposedBackend(std::shared_ptr<engine::IBackend> inner) : inner_(std::move(inner)) {}

  // Each runs once, at the next read or query, then is cleared.
  Step afterGet;
  Step afterQuery;
  int gets = 0;
  int commits = 0;

  engine::Task<std::optional<engine::Document>> GetAsync(std::string collection,
                                                         std::string id) override {
    ++gets;
    auto document = co_await inner_->GetAsync(std::move(collection), std::move(id));
    if (Step step = std::exchange(afterGet, nullptr))
      co_await step();
    co_return document;
  }
  engine::Task<std::vector<engine::Document>> QueryAsync(backend::Query query) override {
    auto documents = co_await inner_->QueryAsync(std::move(query));
    if (Step step = std::exchange(afterQuery, nullptr))
      co_await step();
    co_return documents;
  }
  engine::Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override {
    ++commits;
    return inner_->CommitAsync(std::move(writes));
  }

  engine::Task<bool> IsReachableAsync() override { return inner_->IsReachableAsync(); }
  engine::Task<std::string> SignInAnonymouslyAsync() override {
    return inner_->SignInAnonymouslyAsync();
  }
  std::string userId() const override { return inner_->userId(); }
  engine::Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override {
    return inner_->CallFunctionAsync(std::move(name), std::move(data));
  }
  void WatchPresence(std::function<void()> onConnected,
                     std::function<void()> onDisconnected) override {
    inner_->WatchPresence(std::move(onConnected), std::move(onDisconnected));
  }

 private:
  std::shared_ptr<engine::IBackend> inner_;
};
