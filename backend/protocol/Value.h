// The data model shared by the backend service and the game's backend clients: typed field
// values, documents, writes, queries and the errors every layer reports.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace backend {

// A server time, in microseconds since the Unix epoch.
struct Timestamp {
  std::int64_t micros = 0;
  bool operator==(const Timestamp&) const = default;
  auto operator<=>(const Timestamp&) const = default;
};

// A typed document field: null, bool, 64-bit integer, double, string or timestamp.
using Value = std::variant<std::monostate, bool, std::int64_t, double, std::string, Timestamp>;
// A document's fields by name.
using Fields = std::map<std::string, Value, std::less<>>;

// A stored document. `version` counts the writes that made it (1 after the first); 0 never
// names a stored document.
struct Document {
  std::string collection;
  std::string id;
  Fields fields;
  std::int64_t version = 0;
  Timestamp updateTime;
};

// What a write does to its document.
enum class WriteKind {
  Set,     // replaces every field; creates the document when absent
  Merge,   // replaces the given fields, keeps the others; creates the document when absent
  Update,  // as Merge, but NotFound when the document does not exist
  Create,  // a new document; an empty id makes the server generate one; AlreadyExists if taken
  Delete,  // removes the document (nothing when absent)
};

// A change computed on the server after the write's fields are applied.
struct FieldTransform {
  enum class Kind {
    ServerTimestamp,  // the commit's server time
    Increment,        // adds `by` (an integer or a double) to the stored number (absent: 0)
  };
  std::string field;
  Kind kind = Kind::ServerTimestamp;
  Value by;
};

// A condition on the document as stored before the commit.
struct Precondition {
  // The document must be stored with exactly this version (0: must not exist).
  std::optional<std::int64_t> version;
  // The document must (true) or must not (false) exist.
  std::optional<bool> exists;
};

struct Write {
  WriteKind kind = WriteKind::Merge;
  std::string collection;
  std::string id;
  Fields fields;
  std::vector<FieldTransform> transforms;
  Precondition precondition;
};

// The outcome of one write of a commit, in the order of the writes.
struct WriteResult {
  std::string id;            // the document's id (the generated one for a Create without id)
  std::int64_t version = 0;  // the version now stored (0 after a Delete)
};

struct CommitResult {
  Timestamp commitTime;
  std::vector<WriteResult> writes;
};

enum class FilterOp { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };

struct Filter {
  std::string field;
  FilterOp op = FilterOp::Equal;
  Value value;
};

struct OrderBy {
  std::string field;
  bool descending = false;
};

// Equality filters on any fields plus range filters on at most one field, which must be the
// order field when there is one. Documents that lack a filtered or ordered field never match.
// Values compare within their type only (an integer never equals a double or a string). Ties of
// the order field are broken by document id.
struct Query {
  std::string collection;
  std::vector<Filter> filters;
  std::optional<OrderBy> orderBy;
  int limit = 0;  // 0: no limit
};

// A failed backend call. The codes map to HTTP statuses on the wire.
class Error : public std::runtime_error {
 public:
  enum class Code {
    InvalidArgument,     // 400: a malformed or invalid request
    Unauthenticated,     // 401: no token, or one the server does not know
    PermissionDenied,    // 403: the access rules refuse it
    NotFound,            // 404: an update of a missing document, an unknown function or path
    AlreadyExists,       // 409: a Create of a taken id
    Aborted,             // 409: a transaction's precondition failed; the client may rerun it
    FailedPrecondition,  // 412: a precondition that a rerun cannot mend (a consumed deposit)
    TooLarge,            // 413: a body or a document over its limit
    Unavailable,         // 503: the server cannot be reached or is shutting down
    Internal,            // 500: anything else
  };
  Error(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}
  Code code() const { return code_; }

 private:
  Code code_;
};

int HttpStatus(Error::Code code);
// The wire name of a code ("INVALID_ARGUMENT", "NOT_FOUND", …) and back (Internal when unknown).
const char* CodeName(Error::Code code);
Error::Code CodeFromName(std::string_view name);

}  // namespace backend
