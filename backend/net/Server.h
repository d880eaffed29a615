// siege-server's network front: HTTP/1.1 with keep-alive and the presence WebSocket on one
// port, one I/O thread per io_context, the service's blocking calls on a worker pool, and the
// upkeep timer. Beast stays inside Server.cpp.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace backend {
class Service;
}

namespace backend::net {

struct ServerOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 8787;  // 0: any free port
  int ioThreads = 1;
  // Threads that run the service's blocking calls; 0: run them on the I/O threads.
  int workerThreads = 16;
  // Reads (GET, query) are answered on the I/O thread: a read takes microseconds and the
  // hand-off to a worker and back cost more (measured: about half the read throughput).
  bool readsOnIoThreads = true;
  std::size_t bodyLimit = 2 * 1024 * 1024;
  std::size_t headerLimit = 16 * 1024;
  // The wait for a request's header (also an idle keep-alive connection's lifetime).
  std::chrono::seconds headerTimeout{30};
  // The wait for a request's body once its header arrived.
  std::chrono::seconds bodyTimeout{30};
  // A presence connection without a heartbeat for this long is closed.
  std::chrono::seconds presenceLease{30};
  std::chrono::seconds upkeepInterval{5};
  // How long a stop waits for requests in flight and presence connections to finish.
  std::chrono::seconds drainTimeout{30};
  // Names this instance in presence connection ids.
  std::string instanceId = "siege";
};

class Server {
 public:
  Server(Service& service, ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds, listens and starts the threads; throws std::runtime_error when the address cannot
  // be bound.
  void Start();
  // The bound address, once started ("127.0.0.1:8787").
  std::string address() const;

  // Stops accepting, lets requests in flight finish, closes the presence connections (writing
  // "offline") and ends the threads. Blocks until done; safe to call more than once.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend::net
