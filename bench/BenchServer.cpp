/*
 * Runs the server as a forked child and learns its port by polling the log file that receives the
 * child's output. The constructor returns only once a non-zero port has been read, and throws if
 * startup fails. The destructor ends the child and reaps it.
 */
#include "BenchServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace bench {
namespace {

// The port of the "listening on 127.0.0.1:PORT" line in the log so far, 0 before it.
int ListeningPort(const std::string& logPath) {
  std::ifstream log(logPath);
  std::string line;
  constexpr std::string_view READY = "listening on 127.0.0.1:";
  while (std::getline(log, line))
    if (const auto at = line.find(READY); at != std::string::npos)
      return std::atoi(line.c_str() + at + READY.size());
  return 0;
}

}  // namespace

std::string ServerBinary() {
  if (const char* path = std::getenv("SIEGE_SERVER_BIN"); path && *path)
    return path;
#ifdef SIEGE_SERVER_BIN
  return SIEGE_SERVER_BIN;
#else
  throw std::runtime_error("no siege-server binary: set SIEGE_SERVER_BIN");
#endif
}

BenchServer::BenchServer(const std::string& db, const std::string& logPath) {
  const std::string binary = ServerBinary();
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (log < 0)
    throw std::runtime_error("cannot write " + logPath);
  pid_ = fork();
  if (pid_ < 0)
    throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    // Port 0 lets the kernel pick a free port, so the real one has to be read back from the log.
    execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--db", db.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the atexit handlers and stdio buffers inherited
    // from the parent.
    _exit(127);
  }
  close(log);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((port_ = ListeningPort(logPath)) == 0) {
    // WNOHANG makes this return 0 while the child runs; a result equal to pid_ means it is already
    // reaped, so the kill below is skipped.
    const bool exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
    if (exited || std::chrono::steady_clock::now() > deadline) {
      if (!exited) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
      }
      std::ostringstream tail;
      tail << std::ifstream(logPath).rdbuf();
      throw std::runtime_error(binary + " did not listen on " + db + ": " + tail.str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

BenchServer::~BenchServer() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace bench
