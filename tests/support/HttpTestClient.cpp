/*
 * Makes blocking HTTP and WebSocket calls out of asynchronous operations: a call arms the stream's
 * timeout, starts its operations on the connection's own io_context and runs that context until
 * they are finished. Handlers only record results in local variables, which the call then turns
 * into an answer or an exception. The HTTP client connects on first use, keeps the connection
 * between exchanges and drops it after a failure, so the next request opens a new one. The
 * presence client must be connected explicitly before it reads or sends.
 */
#include <utility>  // before asio, whose headers miss it under g++ 12

#include "support/HttpTestClient.h"

#include <cctype>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace testsupport {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

[[noreturn]] void Fail(const std::string& what, const beast::error_code& error) {
  throw std::runtime_error(what + ": " + error.message());
}

std::pair<std::string, std::string> SplitBaseUrl(const std::string& baseUrl) {
  constexpr std::string_view kScheme = "http://";
  std::string rest = baseUrl.starts_with(kScheme) ? baseUrl.substr(kScheme.size()) : baseUrl;
  if (const std::size_t slash = rest.find('/'); slash != std::string::npos)
    rest.resize(slash);
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string::npos)
    throw std::invalid_argument("no port in " + baseUrl);
  return {rest.substr(0, colon), rest.substr(colon + 1)};
}

// Runs the operations started on `context` until they are all done.
void RunAll(asio::io_context& context) {
  // A context that ran out of work is stopped, and run() would return at once on the next call
  // without this.
  context.restart();
  context.run();
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char may have, hence the detour
  // through unsigned char.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The lookup is a blocking call outside the stream, so the timeout given to ConnectStream starts
// after it.
tcp::resolver::results_type Resolve(asio::io_context& context, const std::string& host,
                                    const std::string& port) {
  tcp::resolver resolver(context);
  beast::error_code error;
  auto endpoints = resolver.resolve(host, port, error);
  if (error)
    Fail("resolve " + host, error);
  return endpoints;
}

void ConnectStream(asio::io_context& context, beast::tcp_stream& stream, const std::string& host,
                   const std::string& port, std::chrono::milliseconds timeout) {
  const auto endpoints = Resolve(context, host, port);
  beast::error_code result;
  // The stream's timeout acts on asynchronous operations only, which is why the connect is
  // asynchronous although the caller waits for it.
  stream.expires_after(timeout);
  stream.async_connect(endpoints, [&](beast::error_code error, const auto&) { result = error; });
  RunAll(context);
  if (result)
    Fail("connect to " + host + ":" + port, result);
  // Sends small writes at once instead of holding them back to be merged, which would distort
  // timings.
  stream.socket().set_option(tcp::no_delay(true));
}

}  // namespace

// --- HTTP ---

struct HttpTestClient::Connection {
  // Declared before the stream that runs on it, so it is destroyed after it.
  asio::io_context context;
  beast::tcp_stream stream{context};
  // Lives as long as the connection, because a read may take in bytes beyond the answer it was
  // for.
  beast::flat_buffer buffer;
  // Set by the first exchange; only a connection used before qualifies for a retry.
  bool reused = false;
};

HttpTestClient::HttpTestClient(const std::string& baseUrl, std::chrono::milliseconds timeout)
    : timeout_(timeout) {
  std::tie(host_, port_) = SplitBaseUrl(baseUrl);
}

HttpTestClient::~HttpTestClient() = default;

void HttpTestClient::Disconnect() {
  if (!connection_)
    return;
  // The peer may already have closed, so a failed shutdown is of no interest. Destroying the
  // connection closes the socket.
  beast::error_code ignored;
  connection_->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
  connection_.reset();
}

// A token from an earlier sign-in is still sent with this request. It is replaced only after a 200
// answer, so a refused sign-in keeps the old one.
std::string HttpTestClient::SignIn() {
  const HttpResponse response = Post("/v1/auth/anonymous");
  if (response.status != 200)
    throw std::runtime_error("sign-in answered " + std::to_string(response.status) + ": " +
                             response.body);
  token_ = response.json.at("token").get<std::string>();
  return response.json.at("uid").get<std::string>();
}

HttpResponse HttpTestClient::Get(std::string_view target) {
  return Send({"GET", std::string(target), {}, {}});
}

HttpResponse HttpTestClient::Delete(std::string_view target) {
  return Send({"DELETE", std::string(target), {}, {}});
}

HttpResponse HttpTestClient::Post(std::string_view target, const nlohmann::json& body) {
  return Send({"POST", std::string(target), body.dump(), {}});
}

HttpResponse HttpTestClient::Put(std::string_view target, const nlohmann::json& body) {
  return Send({"PUT", std::string(target), body.dump(), {}});
}

HttpResponse HttpTestClient::Patch(std::string_view target, const nlohmann::json& body) {
  return Send({"PATCH", std::string(target), body.dump(), {}});
}

HttpResponse HttpTestClient::Send(HttpRequest request) {
  http::request<http::string_body> message;
  message.method_string(request.method);
  message.target(request.target);
  message.version(11);
  message.set(http::field::host, host_ + ":" + port_);
  if (!token_.empty())
    message.set(http::field::authorization, "Bearer " + token_);
  if (!request.body.empty())
    message.set(http::field::content_type, "application/json");
  // Applied after the client's own fields, so a request can replace Host, Authorization or
  // Content-Type.
  for (const auto& [name, value] : request.headers)
    message.set(name, value);
  // The body has to be in place before prepare_payload, which derives Content-Length from it.
  message.body() = std::move(request.body);
  message.prepare_payload();
  // Turned into plain bytes so that Send and SendBytes share one Exchange.
  std::ostringstream bytes;
  bytes << message;
  return Exchange(bytes.str(), true);
}

HttpResponse HttpTestClient::SendBytes(std::string_view bytes) {
  // No retry: raw bytes go out once, and a server that hangs up on them is reported as a failure.
  return Exchange(std::string(bytes), false);
}

// Writes the request while reading the answer, so an answer the server sends before it read
// the whole request (a 413) still arrives.
HttpResponse HttpTestClient::Exchange(const std::string& bytes, bool mayRetry) {
  if (!connection_) {
    connection_ = std::make_unique<Connection>();
    ConnectStream(connection_->context, connection_->stream, host_, port_, timeout_);
    ++connectionsOpened_;
  }
  Connection& connection = *connection_;
  // Read before the flag is set, so the first exchange on a connection counts as not reused.
  const bool reused = connection.reused;
  connection.reused = true;

  http::response_parser<http::string_body> parser;
  // Lifts the parser's default limit, so large answers are read whole.
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  beast::error_code readError;
  bool readDone = false;
  bool writeDone = false;
  beast::error_code writeError;
  // One deadline covers both the write and the read. Their handlers refer to local variables, so
  // this function must not return before RunAll has finished.
  connection.stream.expires_after(timeout_);
  asio::async_write(connection.stream, asio::buffer(bytes),
                    [&](beast::error_code error, std::size_t) {
                      writeError = error;
                      writeDone = true;
                    });
  http::async_read(connection.stream, connection.buffer, parser,
                   [&](beast::error_code error, std::size_t) {
                     readError = error;
                     readDone = true;
                     // The answer is complete while the request is still being written. Cancelling
                     // the write lets RunAll end instead of waiting for a server that may not read
                     // the rest.
                     if (!writeDone)
                       connection.stream.cancel();
                   });
  RunAll(connection.context);
  if (!readDone || readError) {
    // Destroys the object `connection` refers to, so only local variables may be used from here
    // on. The retry passes false and thus happens at most once.
    Disconnect();
    // The server closed an idle keep-alive connection: once more on a fresh one.
    if (reused && mayRetry && readError == http::error::end_of_stream)
      return Exchange(bytes, false);
    Fail("HTTP exchange with " + host_ + ":" + port_, readError);
  }

  auto message = parser.release();
  HttpResponse response;
  response.status = static_cast<int>(message.result_int());
  response.body = std::move(message.body());
  // A field name that occurs more than once keeps its last value.
  for (const auto& field : message)
    response.headers[Lower(std::string(field.name_string()))] = std::string(field.value());
  // With exceptions off, a body that is not JSON gives a discarded value, which becomes null
  // below.
  response.json = nlohmann::json::parse(response.body, nullptr, false);
  if (response.json.is_discarded())
    response.json = nullptr;
  // A request cut short leaves the connection unusable.
  if (!message.keep_alive() || writeError)
    Disconnect();
  return response;
}

// --- WebSocket ---

struct PresenceTestClient::Connection {
  asio::io_context context;
  websocket::stream<beast::tcp_stream> socket{context};
  beast::flat_buffer buffer;
};

PresenceTestClient::PresenceTestClient(const std::string& baseUrl,
                                       std::chrono::milliseconds timeout)
    : timeout_(timeout) {
  std::tie(host_, port_) = SplitBaseUrl(baseUrl);
}

// Closes without a handshake, so destruction does not wait for the server.
PresenceTestClient::~PresenceTestClient() {
  Drop();
}

int PresenceTestClient::Connect(const std::string& token) {
  // Replaces an earlier connection without a closing handshake.
  connection_ = std::make_unique<Connection>();
  Connection& connection = *connection_;
  // Timeouts are set on the TCP stream below the WebSocket layer, here and in the other calls.
  auto& lowest = beast::get_lowest_layer(connection.socket);
  ConnectStream(connection.context, lowest, host_, port_, timeout_);
  // Runs while the handshake request is built. It refers to `token`, which is still alive because
  // the handshake ends before Connect returns.
  connection.socket.set_option(websocket::stream_base::decorator([&](websocket::request_type& req) {
    if (!token.empty())
      req.set(http::field::authorization, "Bearer " + token);
  }));
  websocket::response_type answer;
  beast::error_code result;
  lowest.expires_after(timeout_);
  connection.socket.async_handshake(answer, host_ + ":" + port_, "/v1/presence",
                                    [&](beast::error_code error) { result = error; });
  RunAll(connection.context);
  const int status = static_cast<int>(answer.result_int());
  // A failed or refused handshake leaves no connection, so Read and Send then throw "not
  // connected".
  if (result) {
    connection_.reset();
    if (status == 0)
      Fail("presence handshake", result);
  }
  return status;
}

nlohmann::json PresenceTestClient::Read() {
  if (!connection_)
    throw std::runtime_error("presence: not connected");
  Connection& connection = *connection_;
  beast::error_code result;
  // Reads append to the buffer, so the previous message would otherwise be parsed together with
  // this one.
  connection.buffer.clear();
  beast::get_lowest_layer(connection.socket).expires_after(timeout_);
  connection.socket.async_read(connection.buffer,
                               [&](beast::error_code error, std::size_t) { result = error; });
  RunAll(connection.context);
  if (result)
    Fail("presence read", result);
  return nlohmann::json::parse(beast::buffers_to_string(connection.buffer.data()));
}

void PresenceTestClient::Send(const nlohmann::json& message) {
  if (!connection_)
    throw std::runtime_error("presence: not connected");
  Connection& connection = *connection_;
  // The write only refers to this text, which must stay alive until RunAll returns.
  const std::string text = message.dump();
  beast::error_code result;
  // Marks the message as text, not binary.
  connection.socket.text(true);
  beast::get_lowest_layer(connection.socket).expires_after(timeout_);
  connection.socket.async_write(asio::buffer(text),
                                [&](beast::error_code error, std::size_t) { result = error; });
  RunAll(connection.context);
  if (result)
    Fail("presence write", result);
}

void PresenceTestClient::Close() {
  if (!connection_)
    return;
  Connection& connection = *connection_;
  beast::error_code result;
  beast::get_lowest_layer(connection.socket).expires_after(timeout_);
  connection.socket.async_close(websocket::close_code::normal,
                                [&](beast::error_code error) { result = error; });
  RunAll(connection.context);
  // Released before the result is checked, so the client is disconnected even when the closing
  // handshake fails.
  connection_.reset();
  if (result)
    Fail("presence close", result);
}

void PresenceTestClient::Drop() {
  if (!connection_)
    return;
  beast::error_code ignored;
  // Closes the TCP socket beneath the WebSocket layer, so no close frame is sent.
  beast::get_lowest_layer(connection_->socket).socket().close(ignored);
  connection_.reset();
}

}  // namespace testsupport
