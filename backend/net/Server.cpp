/*
 * Accepts TCP connections, reads HTTP requests from them, has the router answer on a worker pool
 * and turns presence upgrades into WebSocket sessions. Each io_context is run by one thread and
 * each connection belongs to one context, so session state needs no lock; work from other threads
 * is posted to the session's executor. Sessions live through the shared pointers in their pending
 * handlers and leave the registry in Shared when destroyed. Stop relies on that: it ends
 * accepting, asks the sessions to finish, waits for the registry to empty, then joins pool and I/O
 * threads.
 */
#include <utility>  // before asio, whose headers miss it under g++ 12

#include "backend/net/Server.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include "backend/core/Service.h"
#include "backend/net/Router.h"

namespace backend::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

namespace {

constexpr const char* kServerName = "siege-server";
constexpr std::string_view kPresencePath = "/v1/presence";
constexpr std::size_t kPresenceMessageLimit = 64 * 1024;
// How long a connection refused mid-request may keep sending before it is closed.
constexpr std::chrono::seconds kLingerTime{2};

// Replaces invalid UTF-8 instead of throwing, since this runs in I/O handlers where an exception
// would abandon the answer.
std::string Dump(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string_view View(beast::string_view text) {
  return {text.data(), text.size()};
}

// Drops the query but decodes nothing: "/v1/presence?x=1" gives "/v1/presence", the form compared
// with kPresencePath.
std::string PathOf(beast::string_view target) {
  const std::string_view text = View(target);
  return std::string(text.substr(0, text.find('?')));
}

// The read errors that only mean the peer went away or the connection was closed here.
bool IsQuietEnd(const beast::error_code& error) {
  // The timeout is among them, so a client that overruns the header or body deadline is closed
  // without an answer or a log line.
  return error == http::error::end_of_stream || error == asio::error::operation_aborted ||
         error == beast::error::timeout || error == asio::error::connection_reset ||
         error == asio::error::eof || error == asio::error::broken_pipe ||
         error == http::error::partial_message || error == websocket::error::closed;
}

// The registry's view of a connection: enough to ask it to end without knowing which kind it is.
class Session {
 public:
  virtual ~Session() = default;
  // Asks the session, from any thread, to end once its work in flight is done.
  virtual void Shutdown() = 0;
};

}  // namespace

// What every session shares: the service, the routes, the worker pool and the registry of live
// sessions that a stop waits for.
struct Shared {
  Shared(Service& service, ServerOptions options)
      : service(service), router(service), options(std::move(options)) {
    // Reads the member through this-> because the parameter of the same name has been moved from.
    // With no worker threads, Run makes the calls on the I/O threads.
    if (this->options.workerThreads > 0)
      workers.emplace(static_cast<std::size_t>(this->options.workerThreads));
  }

  // Runs `work` (a blocking service call that does not throw) on the worker pool and `done`
  // with its result on `executor`; both on the caller's thread without a pool or `here`.
  template <typename Work, typename Done>
  void Run(const asio::any_io_executor& executor, Work work, Done done, bool here = false) {
    if (!workers || here) {
      done(work());
      return;
    }
    // Two hops: the blocking work runs on the pool, then the result is posted back to the
    // executor, so `done` may touch session state without a lock. `work` must not throw, because
    // nothing here would pass the failure on to `done`.
    asio::post(*workers, [executor, work = std::move(work), done = std::move(done)]() mutable {
      auto result = work();
      asio::post(executor, [done = std::move(done), result = std::move(result)]() mutable {
        done(std::move(result));
      });
    });
  }

  void Register(const std::shared_ptr<Session>& session) {
    std::lock_guard lock(mutex);
    // Holds weak pointers, so being registered does not keep a session alive. The raw pointer is
    // the key because a session unregisters from its destructor, when its weak pointer can no
    // longer be locked.
    sessions.emplace(session.get(), session);
  }

  void Unregister(Session* session) {
    std::lock_guard lock(mutex);
    sessions.erase(session);
    // The last session to go wakes AwaitDrained.
    if (sessions.empty())
      drained.notify_all();
  }

  void ShutdownSessions() {
    // Takes strong references under the lock and uses them after releasing it. Dropping the last
    // reference to a session while holding the mutex would run its destructor, which calls
    // Unregister and would wait for the same mutex forever.
    std::vector<std::shared_ptr<Session>> live;
    {
      std::lock_guard lock(mutex);
      for (auto& [key, weak] : sessions)
        if (auto session = weak.lock())
          live.push_back(std::move(session));
    }
    for (const auto& session : live)
      session->Shutdown();
  }

  bool AwaitDrained(std::chrono::seconds timeout) {
    std::unique_lock lock(mutex);
    // The predicate is tested before waiting, so an empty registry returns true at once; false
    // means that sessions were left when the time ran out.
    return drained.wait_for(lock, timeout, [&] { return sessions.empty(); });
  }

  std::string NextConnectionId() {
    // fetch_add returns the old value, so with the instance id "a" the first connection is "a-1".
    // The counter is atomic because sessions start on several I/O threads.
    return fmt::format("{}-{}", options.instanceId, nextConnection.fetch_add(1) + 1);
  }

  Service& service;
  Router router;
  ServerOptions options;
  std::optional<asio::thread_pool> workers;
  std::atomic<bool> stopping = false;
  std::atomic<std::uint64_t> nextConnection = 0;
  std::mutex mutex;
  std::condition_variable drained;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
};

namespace {

// One presence WebSocket: "online" once the service recorded it, an "ack" per heartbeat, and
// the close reported to the service exactly once, after any call still in flight.
class PresenceSession : public Session, public std::enable_shared_from_this<PresenceSession> {
 public:
  // Members are initialised in the order of their declaration, so socket_ must stay declared
  // before leaseTimer_, which takes its executor, and shared_ before connectionId_.
  PresenceSession(std::shared_ptr<Shared> shared, beast::tcp_stream stream, Caller caller)
      : shared_(std::move(shared)),
        socket_(std::move(stream)),
        leaseTimer_(socket_.get_executor()),
        caller_(std::move(caller)),
        connectionId_(shared_->NextConnectionId()) {}

  ~PresenceSession() override { shared_->Unregister(this); }

  void Start(http::request<http::string_body> upgrade) {
    // Registration waits until here because shared_from_this does not work inside a constructor.
    shared_->Register(shared_from_this());
    // The stream arrives with a deadline set by the HTTP session, which would cut the WebSocket
    // off when it passed. From here the WebSocket's own timeouts and the lease timer are in
    // charge.
    beast::get_lowest_layer(socket_).expires_never();
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(5);  // the closing one too
    // No idle timeout and no pings: a silent client is ended by the lease, which only heartbeats
    // extend.
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    socket_.set_option(timeouts);
    socket_.read_message_max(kPresenceMessageLimit);
    socket_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& answer) { answer.set(http::field::server, kServerName); }));
    socket_.async_accept(upgrade, [self = shared_from_this()](beast::error_code error) {
      if (error)
        return self->End();
      self->Open();
    });
  }

  void Shutdown() override {
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
      self->CloseWith(websocket::close_code::going_away, "server shutting down");
    });
  }

 private:
  using ServiceCall = void (Service::*)(const Caller&, std::string_view);

  // Runs one presence call of the service, then `then` on this session's thread.
  template <typename Then>
  void CallService(ServiceCall call, Then then) {
    // Set before Run, because without a pool Run calls the completion, which clears the flag,
    // before it returns.
    busy_ = true;
    shared_->Run(
        socket_.get_executor(),
        [shared = shared_, call, caller = caller_, id = connectionId_]() -> std::string {
          // Run needs work that does not throw, so a failure travels as its text and an empty
          // string stands for success.
          try {
            (shared->service.*call)(caller, id);
            return {};
          } catch (const std::exception& error) {
            return error.what();
          }
        },
        [self = shared_from_this(), then = std::move(then)](std::string error) mutable {
          // `self` keeps the session alive until `then` has run, which lets the callers capture a
          // bare `this`.
          self->busy_ = false;
          if (!error.empty())
            spdlog::error("presence of {}: {}", self->caller_.uid, error);
          then(error.empty());
          // A close that came while the call was running could not be reported then; this is where
          // it is made up for.
          if (self->closeWanted_)
            self->ReportClosed();
        });
  }

  void Open() {
    CallService(&Service::PresenceOpened, [this](bool ok) {
      // Set before anything below can close, since ReportClosed tells the service only about
      // connections it has recorded. If the opening fails, no close is reported.
      opened_ = ok;
      if (!ok)
        return CloseWith(websocket::close_code::internal_error, "presence unavailable");
      // The session was closed while the opening call ran. Nothing is sent or read, and the check
      // after `then` in CallService reports the close.
      if (closing_)
        return;
      Send({{"type", "online"}});
      ArmLease();
      Read();
    });
  }

  void Read() {
    socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error)
        return self->End();
      self->OnMessage();
    });
  }

  void OnMessage() {
    // Malformed text becomes a discarded value, which is no object and so is ignored like any
    // other unknown message. The last argument lets the parser skip comments.
    const json message =
        json::parse(beast::buffers_to_string(buffer_.data()), nullptr, false, true);
    // The next read appends to the buffer, so the handled message has to be removed first.
    buffer_.consume(buffer_.size());
    if (!message.is_object() || message.value("type", json()) != "heartbeat")
      return Read();  // not ours to answer; a client that never heartbeats goes offline
    ArmLease();
    // The next read starts only when this call is done, so two heartbeat calls of one connection
    // never overlap, and a client that sends faster has to wait.
    CallService(&Service::PresenceHeartbeat, [this](bool ok) {
      if (closing_)
        return;
      if (ok)
        Send({{"type", "ack"}});
      Read();
    });
  }

  void ArmLease() {
    // Setting a new expiry cancels the wait in progress, whose handler then gets an error and
    // returns. With a lease of 30 s, a heartbeat at second 20 moves the end to second 50.
    leaseTimer_.expires_after(shared_->options.presenceLease);
    leaseTimer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (error)
        return;
      spdlog::info("presence of {}: no heartbeat within the lease", self->caller_.uid);
      self->CloseWith(websocket::close_code::policy_error, "no heartbeat");
    });
  }

  void Send(const json& message) {
    // A WebSocket stream allows one write at a time, so messages queue here and the completion of
    // one write starts the next.
    outbox_.push_back(Dump(message));
    if (!writing_)
      WriteNext();
  }

  void WriteNext() {
    writing_ = true;
    socket_.text(true);
    // The write uses the string in the queue without copying it. It must stay at the front until
    // the handler pops it; appending to a deque leaves it in place.
    socket_.async_write(asio::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                          self->writing_ = false;
                          self->outbox_.pop_front();
                          if (error)
                            return self->End();
                          // A close asked for during this write was held back until now; it goes
                          // ahead of the messages still queued.
                          if (self->closeCode_)
                            return self->SendClose();
                          if (!self->outbox_.empty())
                            self->WriteNext();
                        });
  }

  // Reports the close at once and sends the closing frame after any write in flight.
  void CloseWith(websocket::close_code code, std::string_view reason) {
    // The first close wins: later ones, or one after End, change neither code nor reason.
    if (closing_)
      return;
    closing_ = true;
    leaseTimer_.cancel();
    ReportClosed();
    // Set before SendClose reads it. When a write is in flight, its handler finds the code here
    // and sends the frame.
    closeCode_ = code;
    closeReason_ = std::string(reason);
    if (!writing_)
      SendClose();
  }

  void SendClose() {
    // Runs only when no write is in flight; otherwise this would free the text being sent.
    outbox_.clear();
    socket_.async_close(websocket::close_reason(*closeCode_, closeReason_),
                        [self = shared_from_this()](beast::error_code) {
                          // The socket is closed whether or not the closing handshake succeeded,
                          // which fails a read still pending and so releases its hold on the
                          // session.
                          beast::error_code ignored;
                          beast::get_lowest_layer(self->socket_).socket().close(ignored);
                        });
  }

  // The connection is gone (closed by the peer, failed, or closed here).
  void End() {
    closing_ = true;
    leaseTimer_.cancel();
    ReportClosed();
  }

  void ReportClosed() {
    // Remembers the wish even when it cannot be met yet: while a service call is running,
    // CallService comes back here after it. `reported_` is set before the call, so its own
    // completion does not report again.
    closeWanted_ = true;
    if (!opened_ || reported_ || busy_)
      return;
    reported_ = true;
    CallService(&Service::PresenceClosed, [](bool) {});
  }

  std::shared_ptr<Shared> shared_;
  websocket::stream<beast::tcp_stream> socket_;
  asio::steady_timer leaseTimer_;
  beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  Caller caller_;
  std::string connectionId_;
  bool writing_ = false;
  bool busy_ = false;
  bool opened_ = false;
  bool closing_ = false;
  bool closeWanted_ = false;
  bool reported_ = false;
  std::optional<websocket::close_code> closeCode_;
  std::string closeReason_;
};

// One HTTP/1.1 connection: requests one after the other (keep-alive), each answered by the
// router on the worker pool.
class HttpSession : public Session, public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(std::shared_ptr<Shared> shared, tcp::socket socket)
      : shared_(std::move(shared)), stream_(std::move(socket)) {}

  ~HttpSession() override { shared_->Unregister(this); }

  asio::any_io_executor executor() { return stream_.get_executor(); }

  void Start() {
    shared_->Register(shared_from_this());
    beast::error_code ignored;
    // Turns off Nagle's algorithm, so small answers are not held back waiting for
    // acknowledgements. A failure costs only speed.
    stream_.socket().set_option(tcp::no_delay(true), ignored);
    AwaitRequest();
  }

  void Shutdown() override {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      // An idle connection is woken by cancelling its read, whose handler closes it. In the other
      // states the request in progress is still answered, and Respond then ends the connection
      // because closing_ is set. After a handover the stream is no longer this session's to
      // cancel.
      self->closing_ = true;
      if (self->state_ == State::Idle)
        self->stream_.cancel();
    });
  }

 private:
  // Idle waits for a first byte, Reading has begun a request, Busy is working on or sending an
  // answer, and Handed has given its stream to a PresenceSession.
  enum class State { Idle, Reading, Busy, Handed };

  const ServerOptions& options() const { return shared_->options; }

  // Waits for the first bytes of the next request; an idle connection is closed by a stop.
  void AwaitRequest() {
    state_ = State::Idle;
    if (closing_)
      return Close();
    // A client may send its next request before the last answer; those bytes are already in the
    // buffer, and waiting for more could stall.
    if (buffer_.size() > 0)
      return ReadHeader();
    stream_.expires_after(options().headerTimeout);
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code error, std::size_t size) {
                              if (error)
                                return self->Close();
                              self->buffer_.commit(size);
                              self->ReadHeader();
                            });
  }

  void ReadHeader() {
    state_ = State::Reading;
    // A parser reads a single message, so each request gets a new one, with the limits set before
    // reading starts.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(options().headerLimit));
    parser_->body_limit(options().bodyLimit);
    stream_.expires_after(options().headerTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error)
                                return self->RefuseRequest(error);
                              self->OnHeader();
                            });
  }

  void OnHeader() {
    const auto& request = parser_->get();
    if (websocket::is_upgrade(request) && PathOf(request.target()) == kPresencePath)
      return Upgrade();
    if (beast::iequals(request[http::field::expect], "100-continue")) {
      // A client that sent this header may hold its body back until it sees the interim answer.
      // The text is static because the write uses it after this function has returned.
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      asio::async_write(stream_, asio::buffer(kContinue.data(), kContinue.size()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                          if (error)
                            return self->Close();
                          self->ReadBody();
                        });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    stream_.expires_after(options().bodyTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error)
                         return self->RefuseRequest(error);
                       self->OnRequest();
                     });
  }

  // A request that could not be read: answered when it was too large or malformed.
  void RefuseRequest(const beast::error_code& error) {
    if (IsQuietEnd(error))
      return Close();
    RememberRequest();
    Error refusal(Error::Code::InvalidArgument, "malformed HTTP request: " + error.message());
    if (error == http::error::body_limit)
      refusal = Error(Error::Code::TooLarge,
                      fmt::format("the request body is over {} bytes", options().bodyLimit));
    else if (error == http::error::header_limit)
      refusal = Error(Error::Code::InvalidArgument,
                      fmt::format("the request header is over {} bytes", options().headerLimit));
    // After a failed read it is unknown where the next request would begin, so the connection
    // cannot be reused.
    keepAlive_ = false;
    Respond(ErrorAnswer(refusal));
  }

  // Copies what Respond needs for its log lines and status line, because OnRequest releases the
  // parser's request. The path is kept without its query, which therefore stays out of the log.
  void RememberRequest() {
    const auto& request = parser_->get();
    method_ = std::string(request.method_string());
    path_ = PathOf(request.target());
    version_ = request.version() ? request.version() : 11;
  }

  void OnRequest() {
    state_ = State::Busy;
    RememberRequest();
    auto request = parser_->release();
    keepAlive_ = request.keep_alive();
    HttpCall call{method_, std::string(request.target()),
                  std::string(request[http::field::authorization]), std::move(request.body())};
    // Worked out before `call` is moved into the work. With readsOnIoThreads set, reads skip the
    // pool and run on this connection's I/O thread, holding up the others on it meanwhile.
    const bool here = options().readsOnIoThreads && IsRead(call);
    shared_->Run(
        stream_.get_executor(),
        [shared = shared_, call = std::move(call)] { return shared->router.Handle(call); },
        [self = shared_from_this()](HttpAnswer answer) { self->Respond(answer); }, here);
  }

  void Respond(const HttpAnswer& answer) {
    state_ = State::Busy;
    if (answer.status >= 400) {
      // A read of an absent document and a lost transaction race are ordinary answers.
      const bool ordinary = answer.status == 409 || (answer.status == 404 && method_ == "GET");
      if (answer.status >= 500)
        spdlog::error("{} {} -> {}: {}", method_, path_, answer.status, answer.error);
      else if (ordinary)
        spdlog::debug("{} {} -> {}: {}", method_, path_, answer.status, answer.error);
      else
        spdlog::warn("{} {} -> {}: {}", method_, path_, answer.status, answer.error);
    }
    // Shared with the completion handler because async_write works on the message itself, which
    // has to live until it is sent.
    auto response = std::make_shared<http::response<http::string_body>>(
        static_cast<http::status>(answer.status), version_);
    response->set(http::field::server, kServerName);
    response->set(http::field::content_type, "application/json");
    response->keep_alive(keepAlive_ && !closing_);
    response->body() = Dump(answer.body);
    // Sets Content-Length from the body, so it must follow the line that fills it.
    response->prepare_payload();
    // Too large or not to be kept open: the client may still be sending, so the connection lingers
    // instead of closing at once.
    const bool refused = answer.status == 413 || !keepAlive_;
    stream_.expires_after(options().bodyTimeout);
    http::async_write(
        stream_, *response,
        [self = shared_from_this(), response, refused](beast::error_code error, std::size_t) {
          if (error)
            return self->Close();
          if (refused)
            return self->Linger();
          if (!response->keep_alive())
            return self->Close();
          self->AwaitRequest();
        });
  }

  // Closes our side, then reads and drops what the client still sends for a moment, so the
  // answer reaches it instead of being lost to a reset.
  void Linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Set once and not renewed by Drain, so the two seconds limit the whole wait even for a client
    // that keeps sending.
    stream_.expires_after(kLingerTime);
    Drain();
  }

  void Drain() {
    buffer_.clear();
    // The bytes are never committed to the buffer, so each round overwrites the last and memory
    // does not grow. The end of the stream and the deadline both arrive as an error and close the
    // connection.
    stream_.async_read_some(buffer_.prepare(64 * 1024),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error)
                                return self->Close();
                              self->Drain();
                            });
  }

  void Close() {
    // Errors are ignored because the peer may be gone already. No new operation is started, so the
    // session is destroyed once its last handler lets go.
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  // The presence WebSocket: authenticated first, then the connection moves to its session.
  void Upgrade() {
    state_ = State::Busy;
    RememberRequest();
    // Any answer sent from here on is a refusal, after which the connection ends.
    keepAlive_ = false;
    const std::string authorization(parser_->get()[http::field::authorization]);
    shared_->Run(
        stream_.get_executor(),
        [shared = shared_, authorization]() -> std::variant<Caller, HttpAnswer> {
          try {
            return shared->router.Authenticate(authorization);
          } catch (...) {
            return FailureAnswer(std::current_exception());
          }
        },
        [self = shared_from_this()](std::variant<Caller, HttpAnswer> result) {
          if (auto* refusal = std::get_if<HttpAnswer>(&result))
            return self->Respond(*refusal);
          // A stop may have come while the token was being checked; no new presence is opened
          // then.
          if (self->closing_) {
            return self->Respond(
                ErrorAnswer(Error(Error::Code::Unavailable, "the server is shutting down")));
          }
          // Set before the stream is moved, so that a later Shutdown leaves the moved-from stream
          // alone.
          self->state_ = State::Handed;
          auto presence = std::make_shared<PresenceSession>(self->shared_, std::move(self->stream_),
                                                            std::get<Caller>(std::move(result)));
          presence->Start(self->parser_->release());
        });
  }

  std::shared_ptr<Shared> shared_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  State state_ = State::Idle;
  bool closing_ = false;
  bool keepAlive_ = true;
  std::string method_;
  std::string path_;
  unsigned version_ = 11;
};

}  // namespace

struct Server::Impl {
  Impl(Service& service, ServerOptions options)
      : shared(std::make_shared<Shared>(service, std::move(options))) {}

  // Hands out the contexts in turn: with three, 0, 1, 2, then 0 again. The counter needs no lock
  // because Accept runs on the first context's thread, or in Start before the threads exist.
  asio::io_context& NextContext() { return *contexts[nextContext++ % contexts.size()]; }

  void Accept() {
    // One accept is pending at a time, and each handler starts the next. A bare `this` is enough
    // because Stop joins the I/O threads before Impl is destroyed.
    acceptor->async_accept(NextContext(), [this](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor->is_open())
        return;
      if (error) {
        // Out of descriptors and the like: try again shortly instead of spinning.
        spdlog::error("accept: {}", error.message());
        acceptRetry->expires_after(std::chrono::milliseconds(100));
        acceptRetry->async_wait([this](beast::error_code wait) {
          if (!wait)
            Accept();
        });
        return;
      }
      auto session = std::make_shared<HttpSession>(shared, std::move(socket));
      // This handler runs on the acceptor's thread, while the session belongs to the context its
      // socket was made for, so it is started over there.
      asio::post(session->executor(), [session] { session->Start(); });
      Accept();
    });
  }

  void ScheduleUpkeep() {
    upkeepTimer->expires_after(shared->options.upkeepInterval);
    upkeepTimer->async_wait([this](beast::error_code error) {
      if (error)
        return;
      // exchange returns the old value, so a tick that finds the previous upkeep still running
      // skips its turn rather than starting a second one.
      if (!upkeepRunning.exchange(true)) {
        shared->Run(
            contexts[0]->get_executor(),
            [shared = shared] {
              try {
                shared->service.RunUpkeep();
              } catch (const std::exception& failure) {
                spdlog::error("upkeep: {}", failure.what());
              }
              // Run hands a result to its completion, so the work has to return something; the
              // value is not used.
              return 0;
            },
            [this](int) { upkeepRunning = false; });
      }
      // Rearmed when the upkeep is handed over, not when it ends, so a long run does not delay the
      // next tick.
      ScheduleUpkeep();
    });
  }

  void RunContext(asio::io_context& context) {
    while (true) {
      try {
        // An exception from a handler leaves run, which may be called again to go on with the
        // remaining handlers. A normal return means that the context was stopped or has no work
        // left.
        context.run();
        return;
      } catch (const std::exception& error) {
        spdlog::error("I/O thread: {}", error.what());
      }
    }
  }

  std::shared_ptr<Shared> shared;
  // Declared before the guards, acceptor and timers that refer to them, so the contexts are
  // destroyed after those. They sit behind pointers because an io_context cannot be moved.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
  std::vector<std::thread> threads;
  std::optional<tcp::acceptor> acceptor;
  std::optional<asio::steady_timer> acceptRetry;
  std::optional<asio::steady_timer> upkeepTimer;
  std::atomic<bool> upkeepRunning = false;
  std::size_t nextContext = 0;
  tcp::endpoint bound;
  bool started = false;
  std::once_flag stopOnce;
};

Server::Server(Service& service, ServerOptions options)
    : impl_(std::make_unique<Impl>(service, std::move(options))) {}

Server::~Server() {
  Stop();
}

void Server::Start() {
  Impl& impl = *impl_;
  const ServerOptions& options = impl.shared->options;
  // A setting of zero or less still gives one I/O thread.
  const int ioThreads = std::max(1, options.ioThreads);
  for (int i = 0; i < ioThreads; ++i) {
    impl.contexts.push_back(std::make_unique<asio::io_context>(1));
    // The guard keeps run from returning while a context has nothing to do, as before its first
    // connection.
    impl.guards.push_back(asio::make_work_guard(*impl.contexts.back()));
  }
  asio::io_context& first = *impl.contexts[0];

  beast::error_code error;
  tcp::resolver resolver(first);
  const auto endpoints =
      resolver.resolve(options.host, std::to_string(options.port), tcp::resolver::passive, error);
  if (error || endpoints.empty())
    throw std::runtime_error(
        fmt::format("cannot resolve the listen address {}: {}", options.host, error.message()));
  const tcp::endpoint endpoint = endpoints.begin()->endpoint();
  impl.acceptor.emplace(first);
  impl.acceptor->open(endpoint.protocol(), error);
  // Each step runs only if the ones before it succeeded, so `error` still holds the first failure
  // when it is reported.
  if (!error)
    impl.acceptor->set_option(asio::socket_base::reuse_address(true), error);
  if (!error)
    impl.acceptor->bind(endpoint, error);
  if (!error)
    impl.acceptor->listen(asio::socket_base::max_listen_connections, error);
  if (error)
    throw std::runtime_error(
        fmt::format("cannot listen on {}:{}: {}", options.host, options.port, error.message()));
  // Asked of the socket rather than taken from the options, so with port 0 it holds the port the
  // system picked.
  impl.bound = impl.acceptor->local_endpoint();
  impl.acceptRetry.emplace(first);
  impl.upkeepTimer.emplace(first);

  // Queued before the threads exist, so no handler runs until everything above is in place. A
  // failure to resolve or listen has thrown by now, leaving no thread to join.
  impl.Accept();
  impl.ScheduleUpkeep();
  for (auto& context : impl.contexts)
    impl.threads.emplace_back([&impl, &context] { impl.RunContext(*context); });
  impl.started = true;
}

std::string Server::address() const {
  const auto& address = impl_->bound.address();
  const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return fmt::format("{}:{}", host, impl_->bound.port());
}

void Server::Stop() {
  Impl& impl = *impl_;
  // Later calls do nothing, and a concurrent one waits for the first to finish. Stop must not be
  // called from an I/O or pool thread, since it waits for these to end.
  std::call_once(impl.stopOnce, [&impl] {
    if (!impl.started)
      return;
    Shared& shared = *impl.shared;
    shared.stopping = true;
    shared.router.SetShuttingDown();
    std::promise<void> stoppedAccepting;
    // The acceptor and timers are used on the first context's thread, so they are closed there.
    // Waiting for the promise keeps the captured locals alive and means accepting has ended before
    // the sessions are told.
    asio::post(*impl.contexts[0], [&impl, &stoppedAccepting] {
      beast::error_code ignored;
      impl.acceptor->close(ignored);
      impl.acceptRetry->cancel();
      impl.upkeepTimer->cancel();
      stoppedAccepting.set_value();
    });
    stoppedAccepting.get_future().wait();
    shared.ShutdownSessions();
    if (!shared.AwaitDrained(shared.options.drainTimeout))
      spdlog::warn("stop: connections still open after {} s", shared.options.drainTimeout.count());
    // Joined while the contexts still run, so calls that outlasted the drain can post their
    // results back.
    if (shared.workers)
      shared.workers->join();
    for (auto& guard : impl.guards)
      guard.reset();
    // Needed for sessions that did not drain in time: their pending operations would keep run
    // going even without the guards, and the joins below would hang.
    for (auto& context : impl.contexts)
      context->stop();
    for (auto& thread : impl.threads)
      thread.join();
  });
}

}  // namespace backend::net
