// siege-server: the backend service on HTTP + WebSocket, over SQLite or PostgreSQL.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "backend/core/Service.h"
#include "backend/net/Server.h"
#include "backend/store/Store.h"

namespace {

constexpr int kUsageError = 2;

struct Flags {
  std::string listen = "127.0.0.1:8787";
  std::string db;
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int workers = -1;  // -1: chosen from the I/O threads
  std::string appVersion = backend::ServiceOptions().appVersion;
  int presenceLeaseSeconds = 30;
};

// One line on standard error (a database's multi-line message is joined), then exit 2.
[[noreturn]] void Refuse(std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r' || c == '\t')
      c = ' ';
  // A trailing line break has become a space by now and is trimmed here.
  while (!message.empty() && message.back() == ' ')
    message.pop_back();
  std::cerr << "siege-server: " << message << std::endl;
  std::exit(kUsageError);
}

// An option given on the command line wins over its environment variable. Help and errors end the
// process here, so a returned Flags has a database URL and a worker count of at least 0.
Flags ParseFlags(int argc, char** argv) {
  Flags flags;
  CLI::App app("siege-server: the Crystal Siege backend service", "siege-server");
  app.add_option("--listen", flags.listen, "HOST:PORT to listen on; port 0 picks a free one")
      ->envname("SIEGE_LISTEN");
  app.add_option("--db", flags.db, "sqlite:PATH or postgres:URI")->envname("SIEGE_DB");
  app.add_option("--threads", flags.threads, "I/O threads (default: the number of cores)")
      ->check(CLI::Range(1, 1024));
  app.add_option(
         "--workers", flags.workers,
         "threads that run the calls that write; reads stay on the I/O threads (0: all there)")
      ->check(CLI::Range(0, 4096));
  app.add_option("--app-version", flags.appVersion, "the settings document's app version");
  app.add_option("--presence-lease-seconds", flags.presenceLeaseSeconds,
                 "a presence connection without a heartbeat for this long goes offline")
      ->check(CLI::Range(1, 86400));
  // CallForHelp derives from ParseError, so it must be caught first, or asking for help would exit
  // with the usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    std::exit(0);
  } catch (const CLI::ParseError& error) {
    Refuse(error.what());
  }
  if (flags.db.empty())
    Refuse("no database: give --db sqlite:PATH or --db postgres:URI (or SIEGE_DB)");
  // The range check refuses negative input, so a negative count here is the untouched default. 4
  // I/O threads give 16 workers, 12 give 24.
  if (flags.workers < 0)
    flags.workers = std::max(16, 2 * flags.threads);
  return flags;
}

// "HOST:PORT" ("[::1]:PORT" for IPv6).
std::pair<std::string, unsigned short> ParseListen(const std::string& listen) {
  // The last colon splits, since an IPv6 host has colons of its own: "[::1]:8787" gives "[::1]",
  // which loses its brackets below, and "8787".
  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0)
    Refuse(fmt::format("--listen must be HOST:PORT, not \"{}\"", listen));
  std::string host = listen.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  const std::string portText = listen.substr(colon + 1);
  int port = -1;
  // stoi throws on empty, non-numeric or oversized text, which leaves port at -1. It also stops
  // quietly at the first non-digit, so "80x" uses 2 of 3 characters and is turned down by the
  // length check.
  try {
    std::size_t used = 0;
    port = std::stoi(portText, &used);
    if (used != portText.size())
      port = -1;
  } catch (const std::exception&) {
  }
  // Checked while still an int: the cast to unsigned short would wrap 65536 to 0.
  if (port < 0 || port > 65535)
    Refuse(fmt::format("--listen port must be 0 to 65535, not \"{}\"", portText));
  return {host, static_cast<unsigned short>(port)};
}

// The random part tells apart two processes that share a host name and process id, as containers
// or restarts can.
std::string MakeInstanceId() {
  char host[256] = {};
  // One byte is held back so that the zero-filled buffer stays terminated even when the name is
  // cut short.
  gethostname(host, sizeof host - 1);
  std::random_device random;
  return fmt::format("{}-{}-{:08x}", host, getpid(), random());
}

// SIGTERM and SIGINT are taken by the main thread alone (every thread inherits the mask).
sigset_t BlockStopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Writing to a connection the peer has closed then returns an error instead of killing the
  // process.
  signal(SIGPIPE, SIG_IGN);
  return signals;
}

}  // namespace

int main(int argc, char** argv) {
  const Flags flags = ParseFlags(argc, argv);
  const auto [host, port] = ParseListen(flags.listen);
  // Must come before the store, the service and the server are built: a thread started earlier
  // would keep the signals unblocked and could take the default action, ending the process without
  // Stop.
  const sigset_t stopSignals = BlockStopSignals();
  // Logs go to standard error, which leaves standard output to the one address line below.
  spdlog::set_default_logger(spdlog::stderr_color_mt("siege-server"));

  std::shared_ptr<backend::IStore> store;
  // Optional so that it can be built inside the try block, where a failure becomes a one-line
  // refusal, and still live until the end of main.
  std::optional<backend::Service> service;
  backend::ServiceOptions serviceOptions;
  serviceOptions.appVersion = flags.appVersion;
  serviceOptions.presenceLease = std::chrono::seconds(flags.presenceLeaseSeconds);
  serviceOptions.instanceId = MakeInstanceId();
  try {
    store = backend::OpenStore(flags.db);
    service.emplace(store, serviceOptions);
  } catch (const std::exception& error) {
    Refuse(fmt::format("cannot open the database: {}", error.what()));
  }

  backend::net::ServerOptions serverOptions;
  serverOptions.host = host;
  serverOptions.port = port;
  serverOptions.ioThreads = flags.threads;
  serverOptions.workerThreads = flags.workers;
  serverOptions.presenceLease = serviceOptions.presenceLease;
  serverOptions.instanceId = serviceOptions.instanceId;
  // Declared after the service and the store, so it is destroyed before them. It gets the same
  // lease length and instance id as the service.
  backend::net::Server server(*service, serverOptions);
  try {
    server.Start();
  } catch (const std::exception& error) {
    Refuse(error.what());
  }
  spdlog::info("listening on {} (engine {}, {} I/O threads, {} workers)", server.address(),
               store->engineName(), flags.threads, flags.workers);
  // endl flushes, so a process reading this through a pipe sees the line at once.
  std::cout << "listening on " << server.address() << std::endl;

  int received = 0;
  // Blocks until a stop signal comes. One that arrived during start-up has stayed pending and is
  // taken here immediately.
  sigwait(&stopSignals, &received);
  spdlog::info("{}: stopping", received == SIGINT ? "SIGINT" : "SIGTERM");
  server.Stop();
  spdlog::info("stopped");
  return 0;
}
