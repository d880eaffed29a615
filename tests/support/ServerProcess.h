// A siege-server child process for tests and benchmarks: started on 127.0.0.1 with a free port,
// ready once it printed "listening on HOST:PORT", stopped with SIGTERM (or killed) and waited for.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct ServerProcessOptions {
  // "sqlite:PATH" or "postgres:URI".
  std::string db;
  // More flags, e.g. {"--presence-lease-seconds", "2"}.
  std::vector<std::string> args;
  // Where the server's log (standard error) goes; empty: this process's standard error.
  std::string logPath;
  // How long the start may take before it counts as failed.
  int startTimeoutSeconds = 30;
};

class ServerProcess {
 public:
  // Starts the server and waits until it accepts connections; throws std::runtime_error when it
  // exits or stays silent instead.
  explicit ServerProcess(ServerProcessOptions options);
  explicit ServerProcess(std::string db) : ServerProcess(WithDb(std::move(db))) {}
  // Stops the server (SIGTERM) when it still runs.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  const std::string& host() const { return host_; }
  int port() const { return port_; }
  // "http://127.0.0.1:PORT"
  std::string baseUrl() const;
  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }

  // SIGTERM, then waits; answers the exit code, or 128 + the signal that ended it.
  int Stop();
  // SIGKILL, then waits.
  void Kill();
  // Waits for the process to end by itself; answers as Stop.
  int Wait();

  // The siege-server binary the tests were built with.
  static std::string BinaryPath();

 private:
  static ServerProcessOptions WithDb(std::string db) {
    ServerProcessOptions options;
    options.db = std::move(db);
    return options;
  }
  void Spawn(const ServerProcessOptions& options);
  void AwaitListening(int timeoutSeconds);

  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  std::string host_;
  int port_ = 0;
};

}  // namespace testsupport
