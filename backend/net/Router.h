// The HTTP routes of siege-server (docs/protocol.md) mapped to backend::Service, independent
// of the transport: a request's method, target, Authorization header and body in, a status
// and a JSON body out. Every call may block on the service.
#pragma once

#include <atomic>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/core/Service.h"

namespace backend::net {

struct HttpCall {
  std::string method;  // "GET", "POST", …
  std::string target;  // the path with its query, "/v1/documents/users/u1?mode=merge"
  std::string authorization;
  std::string body;
};

struct HttpAnswer {
  int status = 200;
  nlohmann::json body;
  // Why the call failed (for the log); empty on success.
  std::string error;
};

class Router {
 public:
  explicit Router(Service& service) : service_(service) {}

  // Never throws: a failure is an answer with the HTTP status of its error code.
  HttpAnswer Handle(const HttpCall& call);

  // The caller of an "Authorization: Bearer TOKEN" header; Unauthenticated without one.
  Caller Authenticate(std::string_view authorization);

  // From now on the health check answers 503.
  void SetShuttingDown() { shuttingDown_ = true; }
  bool shuttingDown() const { return shuttingDown_; }

 private:
  nlohmann::json Route(const HttpCall& call);

  Service& service_;
  std::atomic<bool> shuttingDown_ = false;
};

// Whether the call only reads (GET, a query): nothing waits for the database's writer.
bool IsRead(const HttpCall& call);

// The answer of a failed call.
HttpAnswer ErrorAnswer(const Error& error);
// The answer of a call that failed with `failure`: its code for a backend::Error, else 500 with
// the exception's text kept for the log only.
HttpAnswer FailureAnswer(std::exception_ptr failure);

}  // namespace backend::net
