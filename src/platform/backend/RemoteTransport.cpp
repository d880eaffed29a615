// Every Beast and Asio use of the game lives in this file.
#include "platform/backend/RemoteTransport.h"

#include <utility>

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/protocol/Json.h"
#include "platform/Backend.h"
#include "platform/backend/MainThreadCompletion.h"
#include "platform/core/Log.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::awaitable;
using asio::use_awaitable;
using tcp = asio::ip::tcp;
using nlohmann::json;

namespace {

constexpr const char* SIGN_IN_TARGET = "/v1/auth/anonymous";
constexpr const char* HEALTH_TARGET = "/v1/health";
constexpr const char* PRESENCE_TARGET = "/v1/presence";
constexpr const char* USERS_TARGET = "/v1/documents/users";
constexpr const char* HEARTBEAT = R"({"type":"heartbeat"})";
// 64 MiB, or 67,108,864 bytes; the parser fails the read of a larger body.
constexpr std::uint64_t MAX_ANSWER_BYTES = std::uint64_t{64} << 20;

BackendError InvalidUrl(std::string_view url, std::string_view why) {
  return BackendError(BackendError::Code::InvalidArgument,
                      fmt::format("{}: \"{}\" (expected http://HOST:PORT)", why, url));
}

BackendError Unavailable(const std::string& message) {
  return BackendError(BackendError::Code::Unavailable, message);
}

http::verb Verb(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return http::verb::get;
    case HttpMethod::Post:
      return http::verb::post;
    case HttpMethod::Put:
      return http::verb::put;
    case HttpMethod::Patch:
      return http::verb::patch;
    case HttpMethod::Delete:
      return http::verb::delete_;
  }
  return http::verb::get;
}

// Takes an unsigned char because std::isalnum is undefined for negative values, which bytes above
// 127 would be as a signed char.
bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsPort(std::string_view text) {
  // At most five digits get through, so std::stoi sees 99999 at the highest and cannot overflow.
  // The range test then refuses "0" and "65536".
  if (text.empty() || text.size() > 5 ||
      !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  const int port = std::stoi(std::string(text));
  return port > 0 && port <= 65535;
}

struct Answer {
  int status = 0;
  json body;  // null when the body is empty or not JSON
};

bool IsSuccess(int status) {
  return status >= 200 && status < 300;
}

// The body of a successful answer; the reported error of any other.
json Interpret(Answer answer) {
  if (!IsSuccess(answer.status))
    throw backend::ErrorFromJson(answer.status, answer.body);
  // Callers expect JSON, so even a success such as a 204 with an empty body counts as an Internal
  // error.
  if (answer.body.is_null())
    throw BackendError(BackendError::Code::Internal,
                       fmt::format("the server answered HTTP {} without JSON", answer.status));
  return std::move(answer.body);
}

}  // namespace

ServerAddress ServerAddress::Parse(std::string_view url) {
  constexpr std::string_view scheme = "http://";
  // Tested first only for the clearer message; the next test would refuse https as well.
  if (url.starts_with("https://"))
    throw InvalidUrl(url, "https is not supported");
  if (!url.starts_with(scheme))
    throw InvalidUrl(url, "not an http server URL");
  std::string_view rest = url.substr(scheme.size());
  if (rest.ends_with('/'))
    rest.remove_suffix(1);
  // One trailing slash is already gone, so a slash found here belongs to a path. The brackets rule
  // out IPv6 literals, whose colons the split below could not handle.
  if (rest.find_first_of("/?#@[] ") != std::string_view::npos)
    throw InvalidUrl(url, "a server URL names only a host and a port");
  const std::size_t colon = rest.find(':');
  ServerAddress address{std::string(rest.substr(0, colon)), "80"};
  if (colon != std::string_view::npos)
    address.port = std::string(rest.substr(colon + 1));
  if (address.host.empty())
    throw InvalidUrl(url, "no host");
  if (!IsPort(address.port))
    throw InvalidUrl(url, "not a port number");
  return address;
}

// Works byte by byte, so a space becomes "%20" and a UTF-8 "é" becomes "%C3%A9". An empty segment
// still adds its slash.
std::string AppendPathSegment(std::string target, std::string_view segment) {
  target += '/';
  for (unsigned char c : segment) {
    if (IsUnreserved(c))
      target += static_cast<char>(c);
    else
      target += fmt::format("%{:02X}", c);
  }
  return target;
}

// Does its network work on one I/O thread. The public methods other than uid() only post there, so
// the state below needs no locks apart from the one for uid_. Calls and sign-ins queue for a
// single kept HTTP connection, while probes and the presence WebSocket have connections of their
// own. The callbacks run on the I/O thread too, so they must be quick and hand their results on.
class RemoteTransport::Impl {
 public:
  // Members are set up in the order they are declared, so the thread starts when the rest is
  // ready. The work guard keeps io_.run() from returning while there is nothing to do.
  Impl(ServerAddress address, CredentialStore credentials, Timeouts timeouts)
      : address_(std::move(address)),
        store_(std::move(credentials)),
        timeouts_(timeouts),
        work_(asio::make_work_guard(io_)),
        backoffTimer_(io_),
        backoff_(timeouts_.firstBackoff),
        thread_([this] { io_.run(); }) {}

  // Stop touches I/O-thread state and so is posted. The join then waits until the operations it
  // cancelled have unwound, which means the destructor must not run on the I/O thread itself.
  ~Impl() {
    asio::post(io_, [this] { Stop(); });
    thread_.join();
  }

  void Send(HttpCall call, Done done) {
    asio::post(io_, [this, call = std::move(call), done = std::move(done)]() mutable {
      // The first lambda only moves the call to the I/O thread; this second one is the queued
      // step, which builds its coroutine when its turn comes.
      Enqueue([this, call = std::move(call), done = std::move(done)]() mutable {
        return Deliver(Call(std::move(call)), std::move(done));
      });
    });
  }

  // Shares the queue with the calls, so a sign-in and a first call cannot both create an account.
  void SignIn(Done done) {
    asio::post(io_, [this, done = std::move(done)]() mutable {
      Enqueue([this, done = std::move(done)]() mutable {
        return Deliver(CheckedSignIn(), std::move(done));
      });
    });
  }

  void Probe(std::function<void(bool)> done) {
    asio::post(io_, [this, done = std::move(done)]() mutable {
      // Bypasses the queue, so a probe is not held up behind a slow request.
      asio::co_spawn(io_, ProbeOnce(std::move(done)), asio::detached);
    });
  }

  void WatchPresence(std::function<void()> onConnected, std::function<void()> onDisconnected) {
    asio::post(io_, [this, onConnected = std::move(onConnected),
                     onDisconnected = std::move(onDisconnected)]() mutable {
      onConnected_ = std::move(onConnected);
      onDisconnected_ = std::move(onDisconnected);
      // watching_ stays true from the first call on, so there is one chain of sessions and
      // retries; later calls only replace the handlers. If the server is already online, the new
      // handler is told at once, since no further event would be due.
      if (!watching_) {
        watching_ = true;
        Enqueue([this] { return ConnectPresence(); });
      } else if (presenceOnline_) {
        Notify(onConnected_);
      }
    });
  }

  std::string uid() const {
    // Called from outside the I/O thread, hence the lock. The value is empty until the first
    // sign-in succeeds, and an old one stays until the next sign-in replaces it.
    std::lock_guard lock(uidMutex_);
    return uid_;
  }

 private:
  using Stream = beast::tcp_stream;
  using WebSocket = websocket::stream<beast::tcp_stream>;
  // A step that needs the HTTP connection; steps run one at a time, in the order queued.
  using Job = std::function<awaitable<void>()>;

  // ---- the queue of HTTP steps (I/O thread) ----

  void Enqueue(Job job) {
    queue_.push_back(std::move(job));
    // A running Drain tests the queue again after each step, so it will reach this job; a second
    // one would put two requests on the connection at once.
    if (draining_)
      return;
    draining_ = true;
    asio::co_spawn(io_, Drain(), asio::detached);
  }

  awaitable<void> Drain() {
    while (!stopping_ && !queue_.empty()) {
      // Taken off the queue before the wait, because new jobs may be pushed while this one is
      // suspended.
      Job job = std::move(queue_.front());
      queue_.pop_front();
      co_await job();
    }
    // No suspension lies between finding the queue empty and this line, so a job cannot slip in
    // unseen.
    draining_ = false;
  }

  awaitable<void> Deliver(awaitable<json> answer, Done done) {
    std::exception_ptr error;
    json result;
    try {
      result = co_await std::move(answer);
    } catch (...) {
      error = AsBackendError(std::current_exception());
    }
    // Reached after success and failure alike, so `done` is called once; on failure the result is
    // still null. An exception from `done` is logged here, since letting it out would end Drain
    // with draining_ still set.
    try {
      done(error, std::move(result));
    } catch (const std::exception& e) {
      log::Error("backend answer not delivered: {}", e.what());
    }
  }

  // ---- HTTP ----

  awaitable<void> Connect(Stream& stream, std::chrono::milliseconds timeout) {
    // Stop closes only the connections that exist when it runs. A step that resumes afterwards
    // must not open another, or the destructor would wait for it.
    if (stopping_)
      throw Unavailable("the backend connection is closing");
    try {
      tcp::resolver resolver(io_);
      auto endpoints = co_await resolver.async_resolve(address_.host, address_.port, use_awaitable);
      // The deadline starts after the name is resolved, so it bounds only the connecting. It is
      // lifted again below, because a later operation on the kept stream, or the WebSocket's own
      // timeouts, would otherwise run into it.
      stream.expires_after(timeout);
      co_await stream.async_connect(endpoints, use_awaitable);
      stream.expires_never();
      stream.socket().set_option(tcp::no_delay(true));
    } catch (const boost::system::system_error& e) {
      throw Unavailable(fmt::format("cannot reach the server at {}: {}", address_.authority(),
                                    e.code().message()));
    }
  }

  // One request and its answer on `stream`; throws boost::system::system_error.
  awaitable<Answer> ExchangeOn(Stream& stream, const HttpCall& call, const std::string& token,
                               std::chrono::milliseconds timeout) {
    // 11 stands for HTTP/1.1 in Beast.
    http::request<http::string_body> request{Verb(call.method), call.target, 11};
    request.set(http::field::host, address_.authority());
    request.set(http::field::user_agent, "crystal-siege");
    request.set(http::field::accept, "application/json");
    if (!token.empty())
      request.set(http::field::authorization, "Bearer " + token);
    if (call.body) {
      request.set(http::field::content_type, "application/json");
      request.body() = call.body->dump();
    }
    request.keep_alive(true);
    // Sets Content-Length from the body, so it must come after the body is filled in.
    request.prepare_payload();

    // One deadline covers both the writing of the request and the reading of the answer.
    stream.expires_after(timeout);
    co_await http::async_write(stream, request, use_awaitable);
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(MAX_ANSWER_BYTES);
    co_await http::async_read(stream, buffer, parser, use_awaitable);
    stream.expires_never();

    http::response<http::string_body>& response = parser.get();
    // The server will not reuse this connection. Closing it here lets Exchange see a closed socket
    // next time and connect afresh.
    if (!response.keep_alive())
      Close(stream);
    // With exceptions off, bad JSON gives a discarded value, which becomes null below; the status
    // still reaches the caller.
    json body = json::parse(response.body(), nullptr, false);
    co_return Answer{static_cast<int>(response.result_int()),
                     body.is_discarded() ? json() : std::move(body)};
  }

  // On the keep-alive connection, opened when needed. A kept connection that the server closed
  // meanwhile fails at once: the request goes once more on a new connection (never after a
  // timeout, when the server may have acted on it).
  awaitable<Answer> Exchange(const HttpCall& call, const std::string& token) {
    // At most two rounds: a failure on a reused connection closes it, so the second round finds it
    // closed, opens a new one, and a failure there is final. Errors from Connect lie outside the
    // try and leave at once.
    for (int attempt = 1;; ++attempt) {
      const bool reused = http_ && http_->socket().is_open();
      if (!reused) {
        http_.emplace(io_);
        co_await Connect(*http_, timeouts_.connect);
      }
      try {
        co_return co_await ExchangeOn(*http_, call, token, timeouts_.request);
      } catch (const boost::system::system_error& e) {
        Close(*http_);
        if (stopping_ || !reused || attempt > 1 || e.code() == beast::error::timeout)
          throw Unavailable(fmt::format("no answer from the server at {}: {}", address_.authority(),
                                        e.code().message()));
      }
    }
  }

  // `call` for the signed-in player; a 401 signs in anew and sends it once more.
  awaitable<json> Call(HttpCall call) {
    for (int attempt = 1;; ++attempt) {
      // A copy, since a refused presence connection may reset credentials_ while this call waits.
      // Forget needs it to know which token was refused.
      const Credentials credentials = co_await SignedIn();
      Answer answer = co_await Exchange(call, credentials.token);
      // A second 401 falls through to Interpret and is thrown to the caller, so the loop ends
      // after two rounds.
      if (answer.status == 401 && attempt == 1) {
        Forget(credentials);
        continue;
      }
      co_return Interpret(std::move(answer));
    }
  }

  static void Close(Stream& stream) {
    // The socket may already be disconnected, which makes shutdown fail harmlessly; close then
    // cancels what is still pending.
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.close();
  }

  // ---- sign-in ----

  awaitable<Credentials> SignedIn() {
    // Looks in memory, then in the store, and creates an account only when both are empty. It is
    // awaited only from queued steps, which keeps two accounts from being created side by side.
    if (!credentials_) {
      credentials_ = store_.Load();
      if (!credentials_)
        credentials_ = co_await CreateAccount();
      // Taken after the last co_await, so the lock is not held while the coroutine is suspended.
      std::lock_guard lock(uidMutex_);
      uid_ = credentials_->uid;
    }
    co_return *credentials_;
  }

  awaitable<Credentials> CreateAccount() {
    // Every temporary of a co_await expression is named: GCC 12 destroys some of them twice.
    const HttpCall signIn{HttpMethod::Post, SIGN_IN_TARGET, json::object()};
    const std::string noToken;
    Answer answer = co_await Exchange(signIn, noToken);
    json account = Interpret(std::move(answer));
    // A missing or non-string member reads as an empty string, as does an answer that is no
    // object, so the one test below covers each of these cases.
    auto text = [&account](const char* name) {
      auto it = account.is_object() ? account.find(name) : account.end();
      return it != account.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    Credentials credentials{text("uid"), text("token")};
    if (credentials.uid.empty() || credentials.token.empty())
      throw BackendError(BackendError::Code::Internal,
                         "the server's sign-in answer has no account");
    // Saved before it is used: if saving throws, the sign-in fails and credentials_ stays empty.
    // The server has just issued the account, so CheckedSignIn need not check it again.
    store_.Save(credentials);
    verified_ = true;
    log::Info("signed in to {} as a new player {}", address_.authority(), credentials.uid);
    co_return credentials;
  }

  // The server no longer knows the account (its database was reset): forget it, so the next
  // step signs in anew.
  void Forget(const Credentials& stale) {
    // A call and the presence session can both be refused with the same old token. The later of
    // the two must not throw away the account created in between, so the tokens are compared.
    if (!credentials_ || credentials_->token != stale.token)
      return;
    log::Warn("the server at {} does not know player {}; signing in anew", address_.authority(),
              stale.uid);
    credentials_.reset();
    try {
      store_.Clear();
    } catch (const std::exception& e) {
      log::Error("stale backend credentials not removed: {}", e.what());
    }
  }

  // Signs in; stored credentials are checked with the server the first time.
  awaitable<json> CheckedSignIn() {
    Credentials credentials = co_await SignedIn();
    if (!verified_) {
      const HttpCall probe{HttpMethod::Get, AppendPathSegment(USERS_TARGET, credentials.uid), {}};
      Answer answer = co_await Exchange(probe, credentials.token);
      if (answer.status == 401) {
        // A 401 means the account is unknown, so a new one is made. A 404 shows that the token was
        // accepted and only the user document is absent, which is good enough. Other errors throw
        // from Interpret before verified_ is set, so the next sign-in checks again.
        Forget(credentials);
        credentials = co_await SignedIn();
      } else if (!IsSuccess(answer.status) && answer.status != 404) {
        Interpret(std::move(answer));
      }
      verified_ = true;
    }
    co_return json{{"uid", credentials.uid}};
  }

  // ---- health ----

  awaitable<void> ProbeOnce(std::function<void(bool)> done) {
    auto stream = std::make_shared<Stream>(io_);
    // The list holds weak pointers so that Stop can close running probes. Dropping the finished
    // ones here keeps it from growing.
    std::erase_if(probes_, [](auto& probe) { return probe.expired(); });
    probes_.push_back(stream);
    bool healthy = false;
    try {
      co_await Connect(*stream, timeouts_.probe);
      const HttpCall health{HttpMethod::Get, HEALTH_TARGET, {}};
      const std::string noToken;
      Answer answer = co_await ExchangeOn(*stream, health, noToken, timeouts_.probe);
      healthy = answer.status == 200;
    } catch (const std::exception&) {
      healthy = false;
    }
    // Both outcomes meet here, so `done` is called once, with false for a failure or a status
    // other than 200.
    Close(*stream);
    done(healthy);
  }

  // ---- presence ----

  // Queued, so that its sign-in takes its turn with the calls.
  awaitable<void> ConnectPresence() {
    if (stopping_)
      co_return;
    std::optional<Credentials> credentials;
    try {
      credentials = co_await SignedIn();
    } catch (const std::exception& e) {
      log::Warn("presence: no sign-in: {}", e.what());
    }
    // Spawned and not awaited: the session lasts as long as its connection and would block the
    // queue for all that time.
    if (credentials)
      asio::co_spawn(io_, PresenceSession(*credentials), asio::detached);
    else
      RetryPresenceLater();
  }

  void RetryPresenceLater() {
    if (stopping_)
      return;
    backoffTimer_.expires_after(backoff_);
    // Doubles the wait for the next failure up to the maximum. From a first backoff of 1 s and a
    // maximum of 5 s, the waits are 1, 2, 4, 5 and 5 s.
    backoff_ = std::min(backoff_ * 2, timeouts_.maxBackoff);
    backoffTimer_.async_wait([this](beast::error_code error) {
      // Cancelling gives an error, but a wait that had already expired arrives without one, hence
      // the second test.
      if (!error && !stopping_)
        Enqueue([this] { return ConnectPresence(); });
    });
  }

  awaitable<void> OpenPresence(WebSocket& ws, const Credentials& credentials) {
    co_await Connect(beast::get_lowest_layer(ws), timeouts_.connect);
    // The limits are for the handshake and for silence on the open connection. The last value
    // turns off Beast's own pings, so data from the server has to arrive within presenceIdle.
    ws.set_option(
        websocket::stream_base::timeout{timeouts_.connect, timeouts_.presenceIdle, false});
    ws.set_option(websocket::stream_base::decorator(
        [token = credentials.token](websocket::request_type& request) {
          request.set(http::field::authorization, "Bearer " + token);
        }));
    // Declared outside the try so the handler can read the status. After a 401 the credentials are
    // forgotten, and the next ConnectPresence signs in anew.
    websocket::response_type upgrade;
    try {
      const std::string host = address_.authority();
      co_await ws.async_handshake(upgrade, host, PRESENCE_TARGET, use_awaitable);
    } catch (const boost::system::system_error& e) {
      if (upgrade.result() == http::status::unauthorized)
        Forget(credentials);
      throw Unavailable(
          fmt::format("presence refused (HTTP {}): {}", upgrade.result_int(), e.code().message()));
    }
    ws.text(true);
  }

  // One presence connection, from its opening until it is lost; then the next one is planned.
  awaitable<void> PresenceSession(Credentials credentials) {
    // Shared, because the heartbeat coroutine and the close handler in Stop may hold the socket
    // beyond this session.
    auto ws = std::make_shared<WebSocket>(io_);
    presence_ = ws;
    bool online = false;
    try {
      co_await OpenPresence(*ws, credentials);
      beast::flat_buffer buffer;
      while (!stopping_) {
        buffer.clear();
        co_await ws->async_read(buffer, use_awaitable);
        json message = json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
        // The server's "online" message counts, not the handshake. The backoff goes back to its
        // start only here, so a server that accepts and then drops connections still meets growing
        // waits.
        if (!online && message.is_object() && message.value("type", "") == "online") {
          online = presenceOnline_ = true;
          backoff_ = timeouts_.firstBackoff;
          Notify(onConnected_);
          asio::co_spawn(io_, Heartbeats(ws), asio::detached);
        }
      }
    } catch (const std::exception& e) {
      if (!stopping_)
        log::Warn("presence connection to {} lost: {}", address_.authority(), e.what());
    }
    // Wakes the heartbeat coroutine from its wait, so that it ends with this session and does not
    // write to a lost socket.
    if (heartbeat_)
      heartbeat_->cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(*ws).socket().close(ignored);
    if (presence_ == ws)
      presence_.reset();
    // Cleared before the handler is told, so a WatchPresence call handled later does not report a
    // connection that is gone.
    presenceOnline_ = false;
    if (stopping_)
      co_return;
    // Attempts that did not get online stay silent, so each disconnect event follows a connect
    // event. Shutdown returns above without one.
    if (online)
      Notify(onDisconnected_);
    RetryPresenceLater();
  }

  awaitable<void> Heartbeats(std::shared_ptr<WebSocket> ws) {
    auto timer = std::make_shared<asio::steady_timer>(io_);
    heartbeat_ = timer;
    try {
      while (!stopping_ && presence_ == ws) {
        timer->expires_after(timeouts_.heartbeat);
        co_await timer->async_wait(use_awaitable);
        // The session may have ended while the timer was already due, in which case cancelling it
        // comes too late to stop this beat.
        if (stopping_ || presence_ != ws)
          break;
        // Tells Stop that a heartbeat is being written, in which case it cuts the connection and
        // starts no closing handshake.
        presenceWriting_ = true;
        co_await ws->async_write(asio::buffer(std::string_view(HEARTBEAT)), use_awaitable);
        presenceWriting_ = false;
      }
    } catch (const std::exception&) {
      // The session sees the connection fail and plans the next one.
    }
    presenceWriting_ = false;
  }

  // Runs the handler on the I/O thread. An exception from it is logged, so it does not break off
  // the presence session.
  void Notify(const std::function<void()>& handler) {
    if (!handler)
      return;
    try {
      handler();
    } catch (const std::exception& e) {
      log::Error("presence handler failed: {}", e.what());
    }
  }

  // ---- shutdown ----

  void Stop() {
    // Set first, so that coroutines woken by the cancellations below see it and neither retry nor
    // reconnect.
    stopping_ = true;
    backoffTimer_.cancel();
    if (heartbeat_)
      heartbeat_->cancel();
    if (std::shared_ptr<WebSocket> ws = presence_) {
      if (!presenceWriting_ && ws->is_open())
        ws->async_close(websocket::close_code::normal, [ws](beast::error_code) {
          beast::error_code ignored;
          beast::get_lowest_layer(*ws).socket().close(ignored);
        });
      else
        beast::get_lowest_layer(*ws).close();
    }
    // Aborts the request in progress; Exchange then finds stopping_ set and reports Unavailable
    // without a second try.
    if (http_)
      Close(*http_);
    for (auto& probe : probes_)
      if (auto stream = probe.lock())
        stream->close();
    // With the guard gone, io_.run() returns once the last handlers have finished, and the
    // destructor's join can end.
    work_.reset();
  }

  const ServerAddress address_;
  const CredentialStore store_;
  const Timeouts timeouts_;
  // Declared before the timers, streams and sockets built on it, so it is destroyed after them.
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;

  // I/O thread only.
  std::deque<Job> queue_;  // left to the destructor once stopping
  bool draining_ = false;
  bool stopping_ = false;
  std::optional<Stream> http_;
  std::vector<std::weak_ptr<Stream>> probes_;
  std::optional<Credentials> credentials_;
  bool verified_ = false;
  bool watching_ = false;
  bool presenceOnline_ = false;
  bool presenceWriting_ = false;
  std::function<void()> onConnected_;
  std::function<void()> onDisconnected_;
  std::shared_ptr<WebSocket> presence_;
  std::shared_ptr<asio::steady_timer> heartbeat_;
  asio::steady_timer backoffTimer_;
  std::chrono::milliseconds backoff_;

  // Guards uid_ alone, the one value that other threads read directly.
  mutable std::mutex uidMutex_;
  std::string uid_;

  // Last on purpose: it starts after the members it uses have been built.
  std::thread thread_;
};

RemoteTransport::RemoteTransport(ServerAddress address, CredentialStore credentials,
                                 Timeouts timeouts)
    : impl_(std::make_unique<Impl>(std::move(address), std::move(credentials), timeouts)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
RemoteTransport::~RemoteTransport() = default;

// Returns at once; `done` is called later on the I/O thread, or dropped uncalled if the transport
// is destroyed while the call is still queued.
void RemoteTransport::Send(HttpCall call, Done done) {
  impl_->Send(std::move(call), std::move(done));
}

void RemoteTransport::SignIn(Done done) {
  impl_->SignIn(std::move(done));
}

void RemoteTransport::Probe(std::function<void(bool)> done) {
  impl_->Probe(std::move(done));
}

void RemoteTransport::WatchPresence(std::function<void()> onConnected,
                                    std::function<void()> onDisconnected) {
  impl_->WatchPresence(std::move(onConnected), std::move(onDisconnected));
}

std::string RemoteTransport::uid() const {
  return impl_->uid();
}

}  // namespace engine
