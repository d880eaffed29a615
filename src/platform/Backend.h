// The backend as the game sees it: anonymous sign-in, documents, queries, commits, callable
// functions and presence. The embedded backend runs the service core in this process on a
// SQLite file in the data directory; the remote one speaks HTTP + WebSocket to siege-server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/protocol/Value.h"
#include "platform/core/Task.h"

namespace engine {

using Timestamp = backend::Timestamp;
using FieldValue = backend::Value;
using FieldMap = backend::Fields;
using Document = backend::Document;
using BackendError = backend::Error;

// Every operation acts for the signed-in player and fails its task with BackendError. Tasks
// complete on the main thread.
class IBackend {
 public:
  virtual ~IBackend() = default;

  // Whether the backend answers at all; never fails (a failed probe is false).
  virtual Task<bool> IsReachableAsync() = 0;

  // Signs in with the installation's stored credentials, or creates an anonymous account and
  // stores them (so the user id is stable per data directory). Answers the user id.
  virtual Task<std::string> SignInAnonymouslyAsync() = 0;
  // The signed-in user's id; empty before sign-in.
  virtual std::string userId() const = 0;
  // The document, or nullopt when it does not exist.
  virtual Task<std::optional<Document>> GetAsync(std::string collection, std::string id) = 0;
  virtual Task<std::vector<Document>> QueryAsync(backend::Query query) = 0;
  // All writes or none; Aborted when a precondition failed.
  virtual Task<backend::CommitResult> CommitAsync(std::vector<backend::Write> writes) = 0;
  // A callable function; answers its "result".
  virtual Task<nlohmann::json> CallFunctionAsync(std::string name, nlohmann::json data) = 0;
  // Keeps the player's presence connection open until the backend is destroyed, reconnecting
  // when it drops; `onConnected` runs on the main thread each time it is (re)established, and
  // `onDisconnected` each time it is lost. A second call replaces the handlers.
  virtual void WatchPresence(std::function<void()> onConnected,
                             std::function<void()> onDisconnected = {}) = 0;
};

// The backend of this run: the app installs the embedded or the remote one, tests a double.
// CurrentBackend throws std::logic_error when none is installed.
void SetCurrentBackend(std::shared_ptr<IBackend> backend);
bool HasCurrentBackend();
IBackend& CurrentBackend();
std::shared_ptr<IBackend> CurrentBackendPtr();

// The integer in `fields[name]`, or `fallback` when absent or of another type.
std::int64_t IntField(const FieldMap& fields, const std::string& name, std::int64_t fallback = 0);

}  // namespace engine
