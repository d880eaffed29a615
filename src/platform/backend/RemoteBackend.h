// The backend on siege-server: the same calls as the embedded one over HTTP + WebSocket (see
// RemoteTransport), their tasks finishing on the main thread. The first call signs in with the
// installation's stored account for this server URL (or creates one). Destroy it before the
// engine whose scheduler it completes on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/backend/RemoteTransport.h"

namespace engine {

class RemoteBackend : public IBackend {
 public:
  // `serverUrl` is "http://HOST:PORT"; InvalidArgument for any other form (https included).
  RemoteBackend(const std::string& serverUrl, const std::filesystem::path& dataDir,
                RemoteTransport::Timeouts timeouts = {});
  ~RemoteBackend() override;

  Task<bool> IsReachableAsync() override;
  Task<std::string> SignInAnonymouslyAsync() override;
  std::string userId() const override;
  Task<std::optional<Document>> GetAsync(std::string collection, std::string id) override;
  Task<std::vector<Document>> QueryAsync(backend::Query query) override;
  Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) override;
  Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) override;
  void WatchPresence(std::function<void()> onConnected,
                     std::function<void()> onDisconnected = {}) override;

 private:
  struct PresenceHandlers;

  // Sends `call`; the task ends on the main thread with `read(answer)`, or the failure.
  template <class T, class Read>
  Task<T> Send(HttpCall call, Read read);

  std::shared_ptr<PresenceHandlers> handlers_;  // main thread
  std::unique_ptr<RemoteTransport> transport_;
};

}  // namespace engine
