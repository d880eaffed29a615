// A backend for tests: it passes every call to a real backend and can be told to be
// unreachable, to fail calls, to apply a call and then lose its reply, or to answer late.
// Without a real backend behind it every call fails with Unavailable.
#pragma once

#include <memory>

#include "platform/Backend.h"

namespace engine {

class FakeBackend : public IBackend {
 public:
  FakeBackend() = default;
  explicit FakeBackend(std::shared_ptr<IBackend> inner) : inner(std::move(inner)) {}

  // Where the calls go (null: nowhere).
  std::shared_ptr<IBackend> inner;
  // Every call fails with Unavailable and nothing changes; IsReachableAsync answers false.
  bool offline = false;
  // The next this many calls (reachability probes excepted) fail with Unavailable.
  int failNextCalls = 0;
  // Commits and function calls are applied, then fail with Unavailable as if the reply was
  // lost.
  bool loseReplies = false;
  // Calls reach the backend this many frames late.
  int delayFrames = 0;
  int calls = 0;
  int probes = 0;  // reachability probes

  Task<bool> IsReachableAsync() override;
  Task<std::string> SignInAnonymouslyAsync() override;
  std::string userId() const override { return inner ? inner->userId() : std::string(); }
  Task<std::optional<Document>> GetAsync(std::string collection, std::string id) override;
  Task<std::vector<Document>> QueryAsync(backend::Query query) override;
  Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override;
  Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override;
  void WatchPresence(std::function<void()> onConnected,
                     std::function<void()> onDisconnected = {}) override;

 private:
  // The call made through the failures set above.
  template <class T>
  Task<T> Pass(std::function<Task<T>(IBackend&)> call, bool writes = false);
  // Throws when the call must fail before it reaches the backend.
  void Enter();
};

}  // namespace engine
