// The backend inside the game: the service core on a SQLite file in the data directory. Every
// call runs on one worker thread, in the order made, and its task finishes on the main thread;
// presence heartbeats and the service's upkeep run on the same thread. The first call signs in
// with the installation's stored account (or creates one). Destroy it before the engine whose
// scheduler it completes on.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/core/Service.h"
#include "platform/Backend.h"

namespace engine {

class Scheduler;
class WorkerThread;

class EmbeddedBackend : public IBackend {
 public:
  static constexpr const char* DATABASE_FILE = "Backend/backend.db";
  // The user document of earlier versions, carried into the database once at sign-in and then
  // renamed with OLD_USER_FILE_SUFFIX.
  static constexpr const char* OLD_USER_FILE = "Backend/users/local.json";
  static constexpr const char* OLD_USER_FILE_SUFFIX = ".migrated";
  static constexpr std::chrono::seconds HEARTBEAT_PERIOD{10};
  static constexpr std::chrono::seconds UPKEEP_PERIOD{5};

  explicit EmbeddedBackend(const std::filesystem::path& dataDir);
  // Finishes the calls already made, then closes the presence ("offline").
  ~EmbeddedBackend() override;

  Task<bool> IsReachableAsync() override;
  Task<std::string> SignInAnonymouslyAsync() override;
  std::string userId() const override;
  Task<std::optional<Document>> GetAsync(std::string collection, std::string id) override;
  Task<std::vector<Document>> QueryAsync(backend::Query query) override;
  Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override;
  Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override;
  // The presence stays open until the backend is destroyed; `onDisconnected` is never called.
  void WatchPresence(std::function<void()> onConnected,
                     std::function<void()> onDisconnected = {}) override;

  // A computer-made rival's id and how to make the rest of it (reading its fortress, say).
  struct RivalSource {
    std::string uid;
    std::function<backend::Service::Rival()> make;
  };
  // Adds the rivals whose ids do not exist yet, after the calls already made; only those are
  // made, on the worker, so a later start reads nothing for them. A failure is logged.
  void SeedRivals(std::vector<RivalSource> rivals);

 private:
  struct PresenceHandlers;

  // Runs `work` on the worker; the task finishes with its outcome on the main thread.
  template <class F>
  auto OnWorker(F work) -> Task<std::invoke_result_t<F>>;

  // Worker only.
  backend::Service& Service();
  const backend::Caller& SignedIn();
  backend::Caller SignIn();
  void MigrateOldUserFile(const backend::Caller& caller);
  void OpenPresence();
  void NotifyConnected();
  void KeepPresence();
  void ClosePresence();

  std::filesystem::path dataDir_;
  std::shared_ptr<PresenceHandlers> handlers_;  // main thread

  mutable std::mutex uidMutex_;
  std::string uid_;

  // Worker only.
  std::unique_ptr<backend::Service> service_;
  std::optional<backend::Caller> caller_;
  Scheduler* presenceScheduler_ = nullptr;  // set once presence is watched
  bool presenceOpen_ = false;

  std::unique_ptr<WorkerThread> worker_;
};

}  // namespace engine
