/*
 * Runs the server as a child process on a local port chosen by the system and learns that port
 * from the line the child prints once it listens. The constructor spawns the child and then waits
 * for this line, so a constructed object has a usable base URL. Standard output comes back through
 * a pipe, and the child's end is noticed as the end of that pipe. Stopping sends a signal and then
 * collects the exit status, after which `pid_` is -1.
 */
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testsupport {

namespace {

constexpr std::string_view kReadyPrefix = "listening on ";

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error("siege-server: " + what);
}

// Follows the shell's convention for a child ended by a signal: SIGKILL, number 9, gives 137.
int ExitStatus(int status) {
  if (WIFEXITED(status))
    return WEXITSTATUS(status);
  if (WIFSIGNALED(status))
    return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::string ServerProcess::BinaryPath() {
#ifdef SIEGE_SERVER_BIN
  return SIEGE_SERVER_BIN;
#else
  Fail("this test binary was built without the server (SIEGE_SERVER_BIN is not defined)");
#endif
}

// The destructor does not run for an object whose constructor throws, so a child that did not get
// ready is killed here.
ServerProcess::ServerProcess(ServerProcessOptions options) {
  Spawn(options);
  try {
    AwaitListening(options.startTimeoutSeconds);
  } catch (...) {
    Kill();
    throw;
  }
}

// The child is ended before the pipe closes, so its last output still has a reader.
ServerProcess::~ServerProcess() {
  if (running())
    Stop();
  if (stdoutFd_ >= 0)
    close(stdoutFd_);
}

std::string ServerProcess::baseUrl() const {
  return "http://" + host_ + ":" + std::to_string(port_);
}

void ServerProcess::Spawn(const ServerProcessOptions& options) {
  const std::string binary = BinaryPath();
  // Port 0 asks the system for a free port, so servers can run side by side. The caller's
  // arguments come last.
  std::vector<std::string> args = {binary, "--listen", "127.0.0.1:0", "--db", options.db};
  args.insert(args.end(), options.args.begin(), options.args.end());
  // These pointers lead into `args`, which must not change until the spawn is done. The list ends
  // with a null pointer.
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  // Close-on-exec keeps both pipe ends out of the started program, which gets only the copy made
  // as its standard output.
  if (pipe2(pipeFds, O_CLOEXEC) != 0)
    Fail(std::string("pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (!options.logPath.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
  // The error is the return value, not errno.
  const int error = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, reading would not report the end of output after the
  // child's exit.
  close(pipeFds[1]);
  stdoutFd_ = pipeFds[0];
  if (error != 0) {
    pid_ = -1;
    Fail("cannot start " + binary + ": " + std::strerror(error));
  }
}

void ServerProcess::AwaitListening(int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  // Collects the output, as a read may end in the middle of a line or bring several; complete
  // lines are taken off the front.
  std::string output;
  while (true) {
    const std::size_t newline = output.find('\n');
    if (newline != std::string::npos) {
      const std::string line = output.substr(0, newline);
      output.erase(0, newline + 1);
      if (!line.starts_with(kReadyPrefix))
        continue;
      const std::string address = line.substr(kReadyPrefix.size());
      const std::size_t colon = address.rfind(':');
      if (colon == std::string::npos)
        Fail("unreadable address in \"" + line + "\"");
      host_ = address.substr(0, colon);
      port_ = std::stoi(address.substr(colon + 1));
      return;
    }
    // Computed anew in each round, so interruptions and other output do not extend the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      Fail("no \"listening on\" line within " + std::to_string(timeoutSeconds) + " s");
    pollfd poller{stdoutFd_, POLLIN, 0};
    const int ready = poll(&poller, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR)
      Fail(std::string("poll: ") + std::strerror(errno));
    if (ready <= 0)
      continue;
    char buffer[512];
    const ssize_t count = read(stdoutFd_, buffer, sizeof buffer);
    // End of output: the child has gone or closed its standard output. Wait collects its status
    // and clears `pid_`.
    if (count == 0)
      Fail("exited with status " + std::to_string(Wait()) + " before listening");
    if (count > 0)
      output.append(buffer, static_cast<std::size_t>(count));
  }
}

int ServerProcess::Stop() {
  if (!running())
    return -1;
  // Asks for an orderly end; the wait that follows has no time limit.
  kill(pid_, SIGTERM);
  return Wait();
}

void ServerProcess::Kill() {
  if (!running())
    return;
  kill(pid_, SIGKILL);
  Wait();
}

int ServerProcess::Wait() {
  if (!running())
    return -1;
  int status = 0;
  // A signal to this process can interrupt the wait, which is then repeated.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // The system may give the number to another process once the child is collected, so it must not
  // be signalled again.
  pid_ = -1;
  return ExitStatus(status);
}

}  // namespace testsupport
