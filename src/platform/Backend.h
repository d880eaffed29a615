// The backend as the game sees it: the signed-in player's user document, atomic increments of
// its gold and a reachability query. The embedded backend (src/platform/backend/) serves it on
// one machine; a remote one will extend the same interface with documents, queries and
// transactions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

#include "platform/core/Task.h"

namespace engine {

// A server time, in microseconds since the Unix epoch.
struct Timestamp {
  std::int64_t micros = 0;
  bool operator==(const Timestamp&) const = default;
};

// A typed document field: null, bool, 64-bit integer, double, string or timestamp.
using FieldValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Timestamp>;
// A document's fields by name.
using FieldMap = std::map<std::string, FieldValue, std::less<>>;

// A backend call that failed; `code` says why.
class BackendError : public std::runtime_error {
 public:
  enum class Code { Unavailable, NotFound, InvalidArgument, Internal };
  BackendError(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}
  Code code() const { return code_; }

 private:
  Code code_;
};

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
};

// The backend of this run: the app installs the embedded or the remote one, tests a double.
// CurrentBackend throws std::logic_error when none is installed.
void SetCurrentBackend(std::shared_ptr<IBackend> backend);
bool HasCurrentBackend();
IBackend& CurrentBackend();

// The integer in `fields[name]`, or `fallback` when absent or of another type.
std::int64_t IntField(const FieldMap& fields, const std::string& name, std::int64_t fallback = 0);

}  // namespace engine
