// siege-server as a child process of the bench, on 127.0.0.1 and a port of its choosing.
#pragma once

#include <sys/types.h>
#include <string>

namespace bench {

class BenchServer {
 public:
  // Starts the server on `db` ("sqlite:PATH" or "postgres:URI"), its output going to
  // `logPath`, and waits for its "listening on" line; throws when it exits first.
  BenchServer(const std::string& db, const std::string& logPath);
  // Stops it with SIGTERM and waits.
  ~BenchServer();
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// The siege-server binary: $SIEGE_SERVER_BIN, else the one built beside the bench.
std::string ServerBinary();

}  // namespace bench
