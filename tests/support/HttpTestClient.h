// Small synchronous clients of siege-server for tests and benchmarks: an HTTP/1.1 client on one
// keep-alive connection, and a presence WebSocket client. Transport failures and timeouts throw
// std::runtime_error; HTTP error statuses are answers, not exceptions.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct HttpResponse {
  int status = 0;
  std::string body;
  // The body as JSON; null when it is empty or not JSON.
  nlohmann::json json;
  // Header fields by lower-case name.
  std::map<std::string, std::string> headers;
};

struct HttpRequest {
  std::string method = "GET";
  std::string target;
  // Sent as it is, with Content-Length (and Content-Type: application/json when not empty).
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

class HttpTestClient {
 public:
  // `baseUrl` is "http://HOST:PORT".
  explicit HttpTestClient(const std::string& baseUrl,
                          std::chrono::milliseconds timeout = std::chrono::seconds(30));
  ~HttpTestClient();
  HttpTestClient(const HttpTestClient&) = delete;
  HttpTestClient& operator=(const HttpTestClient&) = delete;

  // Sent as "Authorization: Bearer TOKEN" with every request from now on (empty: none).
  void SetToken(std::string token) { token_ = std::move(token); }
  const std::string& token() const { return token_; }
  // POST /v1/auth/anonymous, keeps the token; answers the user id.
  std::string SignIn();

  HttpResponse Get(std::string_view target);
  HttpResponse Delete(std::string_view target);
  HttpResponse Post(std::string_view target, const nlohmann::json& body = nlohmann::json::object());
  HttpResponse Put(std::string_view target, const nlohmann::json& body);
  HttpResponse Patch(std::string_view target, const nlohmann::json& body);
  HttpResponse Send(HttpRequest request);
  // Writes `bytes` on the connection exactly as given and reads one answer: for malformed
  // requests.
  HttpResponse SendBytes(std::string_view bytes);

  void Disconnect();
  // How many TCP connections this client opened (one while keep-alive holds).
  int connectionsOpened() const { return connectionsOpened_; }

 private:
  struct Connection;
  HttpResponse Exchange(const std::string& bytes, bool mayRetry);

  std::unique_ptr<Connection> connection_;
  std::string host_;
  std::string port_;
  std::chrono::milliseconds timeout_;
  std::string token_;
  int connectionsOpened_ = 0;
};

// The presence WebSocket ("GET /v1/presence").
class PresenceTestClient {
 public:
  explicit PresenceTestClient(const std::string& baseUrl,
                              std::chrono::milliseconds timeout = std::chrono::seconds(30));
  ~PresenceTestClient();
  PresenceTestClient(const PresenceTestClient&) = delete;
  PresenceTestClient& operator=(const PresenceTestClient&) = delete;

  // Opens the connection with the token (empty: no Authorization header); answers the HTTP
  // status of the upgrade (101 when it was accepted).
  int Connect(const std::string& token);
  // The next text message; throws on timeout or when the connection closed.
  nlohmann::json Read();
  void Send(const nlohmann::json& message);
  void SendHeartbeat() { Send({{"type", "heartbeat"}}); }
  // The closing handshake.
  void Close();
  // Closes the socket without a closing handshake, as a lost network would.
  void Drop();

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
  std::string host_;
  std::string port_;
  std::chrono::milliseconds timeout_;
};

}  // namespace testsupport
