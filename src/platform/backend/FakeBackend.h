// A backend in memory for tests: it applies updates like the others and can be told to be
// unreachable, to fail calls, or to apply an update and then lose the reply.
#pragma once

#include "platform/Backend.h"

namespace engine {

class FakeBackend : public IBackend {
 public:
  // Every call fails with Unavailable and nothing changes; IsReachableAsync answers false.
  bool offline = false;
  // The next this many calls (reachability probes excepted) fail with Unavailable.
  int failNextCalls = 0;
  // Updates are applied, then the call fails with Unavailable as if the reply was lost.
  bool loseReplies = false;
  FieldMap user;
  bool userExists = true;
  int calls = 0;
  int probes = 0;  // reachability probes

  Task<bool> IsReachableAsync() override;
  Task<FieldMap> GetUserAsync() override;
  Task<void> SetUserAsync(FieldMap fields) override;
  Task<void> IncrementGoldAsync(std::int64_t delta) override;
  Task<bool> IncrementGoldOnceAsync(std::int64_t delta, std::string paymentId) override;

  // Not served by this interim backend: each fails with Unavailable.
  Task<std::string> SignInAnonymouslyAsync() override;
  std::string userId() const override { return {}; }
  Task<std::optional<Document>> GetAsync(std::string collection, std::string id) override;
  Task<std::vector<Document>> QueryAsync(backend::Query query) override;
  Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override;
  Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override;
  void WatchPresence(std::function<void()>, std::function<void()>) override {}

  std::int64_t gold() const { return IntField(user, FIELD_GOLD); }

 private:
  // Throws when the call must fail before it changes anything.
  void Enter();
  // Throws when the reply must be lost after the change.
  void Leave() const;
  void RequireUser() const;
};

}  // namespace engine
