// Test helper: a backend that passes every call to a real one, except that it can stop
// answering (at once or right after the sign-in) and can show its own settings document in
// place of the stored one, as an operator would set it.
#pragma once

#include <memory>
#include <optional>

#include "platform/Backend.h"

struct StartTestBackend : engine::IBackend {
  explicit StartTestBackend(std::shared_ptr<engine::IBackend> inner) : inner(std::move(inner)) {}

  std::shared_ptr<engine::IBackend> inner;
  bool offline = false;
  // The sign-in succeeds, then the backend cannot be reached.
  bool offlineAfterSignIn = false;
  // Fields of "settings"/"1" in place of the stored ones.
  std::optional<engine::FieldMap> settings;

  engine::Task<bool> IsReachableAsync() override {
    if (offline)
      return engine::Task<bool>::FromResult(false);
    return inner->IsReachableAsync();
  }
  engine::Task<std::string> SignInAnonymouslyAsync() override {
    if (offline)
      co_return co_await Unavailable<std::string>();
    std::string uid = co_await inner->SignInAnonymouslyAsync();
    if (offlineAfterSignIn)
      offline = true;
    co_return uid;
  }
  std::string userId() const override { return inner->userId(); }
  engine::Task<std::optional<engine::Document>> GetAsync(std::string collection,
                                                         std::string id) override {
    if (offline)
      return Unavailable<std::optional<engine::Document>>();
    if (settings && collection == "settings" && id == "1")
      return engine::Task<std::optional<engine::Document>>::FromResult(
          engine::Document{collection, id, *settings, 1, {}});
    return inner->GetAsync(std::move(collection), std::move(id));
  }
  engine::Task<std::vector<engine::Document>> QueryAsync(backend::Query query) override {
    if (offline)
      return Unavailable<std::vector<engine::Document>>();
    return inner->QueryAsync(std::move(query));
  }
  engine::Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override {
    if (offline)
      return Unavailable<backend::CommitResult>();
    return inner->CommitAsync(std::move(writes));
  }
  engine::Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override {
    if (offline)
      return Unavailable<nlohmann::json>();
    return inner->CallFunctionAsync(std::move(name), std::move(data));
  }
  void WatchPresence(std::function<void()> onConnected,
                     std::function<void()> onDisconnected) override {
    inner->WatchPresence(std::move(onConnected), std::move(onDisconnected));
  }

 private:
  template <class T>
  static engine::Task<T> Unavailable() {
    return engine::Task<T>::FromException(std::make_exception_ptr(
        engine::BackendError(engine::BackendError::Code::Unavailable, "offline")));
  }
};
