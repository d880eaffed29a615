// The connection of the remote backend to siege-server, on one background I/O thread: HTTP/1.1
// requests in order on one keep-alive connection (reconnecting when it fails), the anonymous
// sign-in with the stored credentials, health probes, and the presence WebSocket with its
// heartbeats and reconnects. Callbacks run on the I/O thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/backend/Credentials.h"

namespace engine {

// Where the server listens, from "http://HOST:PORT" (the port defaults to 80, a trailing "/" is
// allowed). InvalidArgument for anything else, https included: it is not supported.
struct ServerAddress {
  std::string host;
  std::string port;

  static ServerAddress Parse(std::string_view url);
  // "HOST:PORT", as sent in the Host header.
  std::string authority() const { return host + ":" + port; }
};

enum class HttpMethod { Get, Post, Put, Patch, Delete };

struct HttpCall {
  HttpMethod method = HttpMethod::Get;
  std::string target;  // with its path segments already escaped
  std::optional<nlohmann::json> body;
};

// `target` with `segment` appended as one escaped path segment ("/" and "?" cannot leave it).
std::string AppendPathSegment(std::string target, std::string_view segment);

class RemoteTransport {
 public:
  // The answer's JSON, or the failure (BackendError) when `error` is set.
  using Done = std::function<void(std::exception_ptr error, nlohmann::json answer)>;

  struct Timeouts {
    std::chrono::milliseconds connect{3000};
    std::chrono::milliseconds request{20000};
    std::chrono::milliseconds probe{2000};
    std::chrono::milliseconds heartbeat{10000};
    // No message from the presence connection for this long counts as a lost connection.
    std::chrono::milliseconds presenceIdle{30000};
    std::chrono::milliseconds firstBackoff{500};
    std::chrono::milliseconds maxBackoff{30000};
  };

  RemoteTransport(ServerAddress address, CredentialStore credentials, Timeouts timeouts);
  RemoteTransport(ServerAddress address, CredentialStore credentials)
      : RemoteTransport(std::move(address), std::move(credentials), Timeouts{}) {}
  // Closes the presence (the server writes "offline") and every connection; calls still
  // waiting are dropped without a callback.
  ~RemoteTransport();

  // Thread-safe. Sends `call` for the signed-in player after the calls sent before it, signing
  // in first when needed. A 401 means the server forgot the account (its database was reset):
  // the transport signs in anew and sends the call once more. Unavailable when the server
  // cannot be reached.
  void Send(HttpCall call, Done done);
  // Signs in, checking stored credentials with the server once; answers {"uid": …}.
  void SignIn(Done done);
  // GET /v1/health on its own connection with a short timeout; true when it answers 200.
  void Probe(std::function<void(bool)> done);
  // Keeps the presence connection open from now on; the handlers replace earlier ones and run
  // each time it is established (the server confirmed "online") or lost.
  void WatchPresence(std::function<void()> onConnected, std::function<void()> onDisconnected);

  // Thread-safe; empty before sign-in.
  std::string uid() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
