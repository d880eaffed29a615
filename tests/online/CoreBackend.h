// Test helper: a game backend straight on the service core (one SQLite file shared by every
// player of the world), without the embedded backend's worker thread. Calls finish at once.
#pragma once

#include <memory>
#include <string>

#include "backend/core/Service.h"
#include "platform/Backend.h"

// Runs every operation on the calling thread, so the returned task has already finished or failed
// when the caller gets it. The player's identity lives in the caller record, which is empty until
// the first sign-in and goes with each later request to the service. Several instances can hold
// the same service, each acting as a different player on shared data.
class CoreBackend : public engine::IBackend {
 public:
  explicit CoreBackend(std::shared_ptr<backend::Service> service) : service_(std::move(service)) {}

  template <class F>
  static auto Call(F&& work) -> engine::Task<std::invoke_result_t<F>> {
    using T = std::invoke_result_t<F>;
    // An exception from the service becomes a failed task, so callers meet errors when they await,
    // as with a backend that answers later.
    try {
      if constexpr (std::is_void_v<T>) {
        work();
        return engine::Task<void>::CompletedTask();
      } else {
        return engine::Task<T>::FromResult(work());
      }
    } catch (...) {
      return engine::Task<T>::FromException(std::current_exception());
    }
  }

  engine::Task<bool> IsReachableAsync() override { return engine::Task<bool>::FromResult(true); }
  engine::Task<std::string> SignInAnonymouslyAsync() override {
    return Call([&] {
      // Signing in again keeps the first uid, so one instance stays one player.
      if (caller_.uid.empty())
        caller_.uid = service_->SignInAnonymously().uid;
      return caller_.uid;
    });
  }
  std::string userId() const override { return caller_.uid; }
  engine::Task<std::optional<engine::Document>> GetAsync(std::string collection,
                                                         std::string id) override {
    // Capturing the parameters by reference works only because Call runs the lambda before this
    // function returns.
    return Call([&] { return service_->Get(caller_, collection, id); });
  }
  engine::Task<std::vector<engine::Document>> QueryAsync(backend::Query query) override {
    return Call([&] { return service_->RunQuery(caller_, query); });
  }
  engine::Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override {
    return Call([&] { return service_->Commit(caller_, writes); });
  }
  engine::Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override {
    return Call([&] { return service_->CallFunction(caller_, name, data); });
  }
  // The connected callback runs before this returns, and the disconnected one is dropped.
  void WatchPresence(std::function<void()> onConnected, std::function<void()>) override {
    service_->PresenceOpened(caller_, "test");
    if (onConnected)
      onConnected();
  }

 private:
  std::shared_ptr<backend::Service> service_;
  backend::Caller caller_;
};
