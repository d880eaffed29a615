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
  static constexpr const char* FIELD_GOLD = "gold";
  // The payments already applied to the user document (a JSON array of ids as text).
  static constexpr const char* FIELD_PAYMENT_IDS_JSON = "paymentIdsJson";

  virtual ~IBackend() = default;

  // Whether the backend answers at all; never fails (a failed probe is false).
  virtual Task<bool> IsReachableAsync() = 0;
  // The user document's fields; empty when the document does not exist.
  virtual Task<FieldMap> GetUserAsync() = 0;
  // Merges `fields` into the user document (given fields replaced, others kept, the document
  // created when absent); an empty map writes nothing.
  virtual Task<void> SetUserAsync(FieldMap fields) = 0;
  // Adds `delta` to "gold" in one atomic update (concurrent increments are all kept); 0 sends
  // nothing. NotFound when the user document does not exist.
  virtual Task<void> IncrementGoldAsync(std::int64_t delta) = 0;
  // The same, at most once per `paymentId`: the increment and the id are written in one update
  // of the user document. True when applied now, false when the id was applied before (nothing
  // changes). InvalidArgument for an empty id.
  virtual Task<bool> IncrementGoldOnceAsync(std::int64_t delta, std::string paymentId) = 0;

  // The document interface of the backend service (the user-document calls above go once the
  // game reaches its documents through it).
  //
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
