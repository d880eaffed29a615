// One HTTP/1.1 keep-alive connection of a load client to the server under test, blocking:
// each worker thread of a phase owns one. Beast stays inside the .cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bench {

struct HttpAnswer {
  int status = 0;
  std::string body;
};

class HttpLoadClient {
 public:
  HttpLoadClient(const std::string& host, int port);
  ~HttpLoadClient();
  HttpLoadClient(const HttpLoadClient&) = delete;
  HttpLoadClient& operator=(const HttpLoadClient&) = delete;

  // Sent as "Authorization: Bearer TOKEN" on every later request.
  void SetToken(std::string token);
  // One request on the kept connection; a JSON body when `body` is not empty. Throws when the
  // connection fails or the server closes it.
  HttpAnswer Send(std::string_view method, std::string_view target, std::string_view body = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bench
