/*
 * Sends blocking HTTP/1.1 requests one at a time over a single TCP connection, opened in the
 * constructor and kept until destruction. Send writes a request and reads the whole answer before
 * returning. The socket, read buffer and bearer token carry over from one call to the next.
 */
#include <utility>
// (utility first: Boost 1.74's asio headers need it under g++ 12)
#include "HttpLoadClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <stdexcept>

namespace bench {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;

struct HttpLoadClient::Impl {
  boost::asio::io_context io;
  tcp::socket socket{io};
  // Kept across calls because http::read may take in bytes beyond the current response, and the
  // next read must start with them.
  beast::flat_buffer buffer;
  std::string host;
  std::string authorization;
};

HttpLoadClient::HttpLoadClient(const std::string& host, int port)
    : impl_(std::make_unique<Impl>()) {
  tcp::resolver resolver(impl_->io);
  boost::asio::connect(impl_->socket, resolver.resolve(host, std::to_string(port)));
  impl_->socket.set_option(tcp::no_delay(true));
  impl_->host = host + ":" + std::to_string(port);
}

HttpLoadClient::~HttpLoadClient() {
  // The error_code overload keeps shutdown from throwing out of the destructor when the peer has
  // already gone.
  beast::error_code ignored;
  impl_->socket.shutdown(tcp::socket::shutdown_both, ignored);
}

void HttpLoadClient::SetToken(std::string token) {
  impl_->authorization = "Bearer " + std::move(token);
}

HttpAnswer HttpLoadClient::Send(std::string_view method, std::string_view target,
                                std::string_view body) {
  http::request<http::string_body> request(http::string_to_verb({method.data(), method.size()}),
                                           {target.data(), target.size()}, 11);
  request.set(http::field::host, impl_->host);
  request.keep_alive(true);
  if (!impl_->authorization.empty())
    request.set(http::field::authorization, impl_->authorization);
  if (!body.empty()) {
    request.set(http::field::content_type, "application/json");
    request.body() = std::string(body);
  }
  request.prepare_payload();
  http::write(impl_->socket, request);

  http::response<http::string_body> response;
  http::read(impl_->socket, impl_->buffer, response);
  // Nothing here reconnects, so a later Send could not use this connection; the call throws even
  // if the answer itself was a 200.
  if (!response.keep_alive())
    throw std::runtime_error("the server closed the connection after " + std::string(method) + " " +
                             std::string(target));
  return {static_cast<int>(response.result_int()), std::move(response.body())};
}

}  // namespace bench
