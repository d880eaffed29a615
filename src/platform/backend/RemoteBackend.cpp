/*
 * Turns backend calls into HTTP calls for the transport and turns the JSON answers back into typed
 * results. Each call makes a completion on the current scheduler, keeps its task for the caller
 * and moves the completion into the transport's callback. That callback decodes the answer on the
 * transport's thread, and only the finished result or error is posted to the scheduler. Presence
 * events take a similar road through handlers shared with the posted work.
 */
#include "platform/backend/RemoteBackend.h"

#include "backend/protocol/Json.h"
#include "platform/backend/MainThreadCompletion.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr const char* DOCUMENTS_TARGET = "/v1/documents";
constexpr const char* QUERY_TARGET = "/v1/query";
constexpr const char* COMMIT_TARGET = "/v1/commit";
constexpr const char* FUNCTIONS_TARGET = "/v1/functions";

// Reads a successful answer; a shape the codec refuses is the server's fault, not the caller's.
template <class Read>
auto ReadAnswer(const char* what, Read read) {
  try {
    return read();
  } catch (const std::exception& e) {
    throw BackendError(BackendError::Code::Internal,
                       std::string("unreadable ") + what + " from the server: " + e.what());
  }
}

// A missing "documents" key or a malformed entry throws here; ReadAnswer turns that into an
// Internal error, so a partly read list is not returned.
std::vector<Document> DocumentsFromJson(const json& answer) {
  std::vector<Document> documents;
  for (const json& document : answer.at("documents"))
    documents.push_back(backend::DocumentFromJson(document));
  return documents;
}

}  // namespace

// Main thread only; posted work checks `alive` so nothing runs for a destroyed backend.
struct RemoteBackend::PresenceHandlers {
  std::function<void()> onConnected;
  std::function<void()> onDisconnected;
  bool alive = true;
};

RemoteBackend::RemoteBackend(const std::string& serverUrl, const std::filesystem::path& dataDir,
                             RemoteTransport::Timeouts timeouts)
    : handlers_(std::make_shared<PresenceHandlers>()),
      transport_(std::make_unique<RemoteTransport>(
          ServerAddress::Parse(serverUrl), CredentialStore(dataDir, serverUrl), timeouts)) {}

// Runs before the members are destroyed, so the flag is down before the transport stops its
// thread. Presence work already posted still shares the handlers, finds alive false and does
// nothing.
RemoteBackend::~RemoteBackend() {
  handlers_->alive = false;
}

template <class T, class Read>
Task<T> RemoteBackend::Send(HttpCall call, Read read) {
  try {
    // The task is taken before the completion moves into the callback, since the moved-from
    // completion no longer holds the source.
    MainThreadCompletion<T> completion(CurrentScheduler());
    Task<T> task = completion.task();
    transport_->Send(std::move(call), [completion = std::move(completion), read = std::move(read)](
                                          std::exception_ptr error, json answer) mutable {
      // Runs on the transport's thread, so `read` must not touch main-thread state. Whatever it
      // throws, a rethrown transport error included, becomes the task's failure.
      completion.Complete([&] { return read(error, std::move(answer)); });
    });
    // A failure before the call is handed over also ends up in the task, so callers have one place
    // to look for errors.
    return task;
  } catch (...) {
    return Task<T>::FromException(std::current_exception());
  }
}

Task<bool> RemoteBackend::IsReachableAsync() {
  try {
    MainThreadCompletion<bool> completion(CurrentScheduler());
    Task<bool> task = completion.task();
    transport_->Probe([completion = std::move(completion)](bool healthy) mutable {
      completion.Complete([healthy] { return healthy; });
    });
    // A failure to start the probe counts as unreachable, so the caller gets false and not an
    // exception.
    return task;
  } catch (const std::exception&) {
    return Task<bool>::FromResult(false);
  }
}

Task<std::string> RemoteBackend::SignInAnonymouslyAsync() {
  try {
    MainThreadCompletion<std::string> completion(CurrentScheduler());
    Task<std::string> task = completion.task();
    transport_->SignIn(
        [completion = std::move(completion)](std::exception_ptr error, json answer) mutable {
          completion.Complete([&] {
            if (error)
              std::rethrow_exception(error);
            // An answer without a string "uid" throws a JSON exception here, which Complete
            // reports as an Internal BackendError.
            return answer.at("uid").get<std::string>();
          });
        });
    return task;
  } catch (...) {
    return Task<std::string>::FromException(std::current_exception());
  }
}

std::string RemoteBackend::userId() const {
  return transport_->uid();
}

Task<std::optional<Document>> RemoteBackend::GetAsync(std::string collection, std::string id) {
  HttpCall call{
      HttpMethod::Get, AppendPathSegment(AppendPathSegment(DOCUMENTS_TARGET, collection), id), {}};
  return Send<std::optional<Document>>(
      std::move(call), [](std::exception_ptr error, json answer) -> std::optional<Document> {
        // A missing document is an ordinary result of a read, so NotFound becomes an empty
        // optional; other errors go on to the caller. The id is percent-encoded in the target:
        // "a/b" is sent as "a%2Fb" and stays one path segment.
        if (error) {
          try {
            std::rethrow_exception(error);
          } catch (const BackendError& e) {
            if (e.code() == BackendError::Code::NotFound)
              return std::nullopt;
            throw;
          }
        }
        return ReadAnswer("document", [&] { return backend::DocumentFromJson(answer); });
      });
}

Task<std::vector<Document>> RemoteBackend::QueryAsync(backend::Query query) {
  HttpCall call{HttpMethod::Post, QUERY_TARGET, backend::QueryToJson(query)};
  return Send<std::vector<Document>>(std::move(call), [](std::exception_ptr error, json answer) {
    if (error)
      std::rethrow_exception(error);
    return ReadAnswer("query answer", [&] { return DocumentsFromJson(answer); });
  });
}

Task<backend::CommitResult> RemoteBackend::CommitAsync(std::vector<backend::Write> writes) {
  HttpCall call{HttpMethod::Post, COMMIT_TARGET, backend::WritesToJson(writes)};
  return Send<backend::CommitResult>(std::move(call), [](std::exception_ptr error, json answer) {
    if (error)
      std::rethrow_exception(error);
    return ReadAnswer("commit result", [&] { return backend::CommitResultFromJson(answer); });
  });
}

Task<nlohmann::json> RemoteBackend::CallFunctionAsync(std::string name, nlohmann::json data) {
  HttpCall call{HttpMethod::Post, AppendPathSegment(FUNCTIONS_TARGET, name),
                json{{"data", std::move(data)}}};
  return Send<json>(std::move(call), [](std::exception_ptr error, json answer) {
    if (error)
      std::rethrow_exception(error);
    // A "result" of null is a valid answer and is returned as null; only a missing key is an
    // error.
    return ReadAnswer("function result", [&] { return answer.at("result"); });
  });
}

void RemoteBackend::WatchPresence(std::function<void()> onConnected,
                                  std::function<void()> onDisconnected) {
  handlers_->onConnected = std::move(onConnected);
  handlers_->onDisconnected = std::move(onDisconnected);
  Scheduler* scheduler = &CurrentScheduler();
  // Builds the callback for one of the two handlers, named by a pointer to member. The handler is
  // looked up when the posted work runs, so an event posted before a second WatchPresence call
  // reaches the newer handler.
  auto post = [scheduler, handlers = handlers_](auto member) {
    return [scheduler, handlers, member] {
      scheduler->Post([handlers, member] {
        const std::function<void()>& handler = (*handlers).*member;
        if (handlers->alive && handler)
          handler();
      });
    };
  };
  transport_->WatchPresence(post(&PresenceHandlers::onConnected),
                            post(&PresenceHandlers::onDisconnected));
}

}  // namespace engine
