// The remote backend's own behaviour: the server URLs it accepts, a server that cannot be
// reached, stored credentials that the server does not know (its database was reset), and a
// presence kept by heartbeats, opened again when the server closes it and lost with the server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

#include "platform/backend/BackendLoop.h"
#include "platform/backend/Credentials.h"
#include "platform/backend/RemoteBackend.h"

#include "support/ServerProcess.h"

using namespace engine;
namespace fs = std::filesystem;
using Code = BackendError::Code;

namespace {

// A local port that nothing listens on.
int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the kernel pick a free one; getsockname then reads back
  // which one it was, and closing the socket leaves it without a listener.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // The port is stored in network byte order.
  return ntohs(address.sin_port);
}

struct RemoteBackendFixture : BackendLoop {};

}  // namespace

TEST_F(RemoteBackendFixture, OnlyPlainHttpServerUrlsAreAccepted) {
  // With a port, with a bare trailing slash, and with a host alone. No server is started for
  // these, so building the backend must not depend on reaching one.
  for (const char* url : {"http://127.0.0.1:8787", "http://localhost/", "http://siege.lan"})
    EXPECT_NO_THROW(RemoteBackend(url, dataDir)) << url;
  // Each URL is paired with a part of the message that must explain the refusal. Ports 0 and 65536
  // lie just outside the valid range 1 to 65535, and "87x" starts as a number but does not end as
  // one.
  const struct {
    const char* url;
    const char* says;
  } refused[] = {
      {"https://127.0.0.1:8787", "https is not supported"},
      {"ftp://127.0.0.1:8787", "not an http server URL"},
      {"127.0.0.1:8787", "not an http server URL"},
      {"http://", "no host"},
      {"http://127.0.0.1:0", "not a port"},
      {"http://127.0.0.1:65536", "not a port"},
      {"http://127.0.0.1:87x", "not a port"},
      {"http://127.0.0.1:8787/v1", "only a host and a port"},
      {"http://user@127.0.0.1:8787", "only a host and a port"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.url);
    try {
      RemoteBackend backend(c.url, dataDir);
      // Records the failure without throwing, so the remaining URLs are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const BackendError& e) {
      EXPECT_EQ(e.code(), Code::InvalidArgument);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST_F(RemoteBackendFixture, AServerThatCannotBeReachedIsUnavailable) {
  RemoteBackend backend("http://127.0.0.1:" + std::to_string(ClosedPort()), dataDir);
  EXPECT_FALSE(Await(backend.IsReachableAsync()));
  EXPECT_EQ(CodeOf(backend.SignInAnonymouslyAsync()), Code::Unavailable);
  EXPECT_EQ(CodeOf(backend.GetAsync("users", "someone")), Code::Unavailable);
  EXPECT_EQ(CodeOf(backend.CallFunctionAsync("battleFinish", nlohmann::json::object())),
            Code::Unavailable);
  // The failed sign-in must leave no trace, neither a user id in memory nor a credentials file
  // that a later start would load.
  EXPECT_EQ(backend.userId(), "");
  EXPECT_FALSE(fs::exists(dataDir / CredentialStore::FILE)) << "no account was made";
}

namespace {

// Adds a folder for the server's database beside `dataDir`, not inside it, so a test can wipe the
// client's data while the server keeps its own. The base class is built first, so `dataDir` is
// ready when `serverDir` is derived from it, and `db` in turn needs `serverDir`.
struct RemoteServerFixture : RemoteBackendFixture {
  fs::path serverDir = CreatedDir(dataDir.string() + "-server");
  fs::path db = serverDir / "db";
  ~RemoteServerFixture() override { fs::remove_all(serverDir); }

  // A server that closes a presence without a heartbeat for a second.
  testsupport::ServerProcessOptions ShortLease() const {
    testsupport::ServerProcessOptions options;
    options.db = "sqlite:" + db.string();
    options.args = {"--presence-lease-seconds", "1"};
    return options;
  }
  // Changes the heartbeat period alone; the other timeouts keep their defaults.
  static RemoteTransport::Timeouts Heartbeat(std::chrono::milliseconds period) {
    RemoteTransport::Timeouts timeouts;
    timeouts.heartbeat = period;
    return timeouts;
  }
};

}  // namespace

// The stale credentials are met once by an explicit sign-in and once by a commit, because either
// can be the first call after a start. Both must end with a new, stored account that can write.
TEST_F(RemoteServerFixture, CredentialsTheServerDoesNotKnowMakeAFreshSignIn) {
  testsupport::ServerProcess server("sqlite:" + db.string());
  const CredentialStore stored(dataDir, server.baseUrl());
  const std::string unknown = "ghost";
  for (const char* firstCall : {"sign-in", "commit"}) {
    SCOPED_TRACE(firstCall);
    // Drops the account that the previous pass stored; the server's database is outside this
    // folder and stays.
    fs::remove_all(dataDir);
    stored.Save({unknown, "a-token-of-a-database-that-was-reset"});
    RemoteBackend backend(server.baseUrl(), dataDir);
    if (std::string(firstCall) == "commit") {
      // The write names the old uid's document. The backend has to replace the unknown account
      // first, and the new account may not write to a document of "ghost", hence a refusal for
      // permission and not for the credentials.
      backend::Write merge;
      merge.collection = "users";
      merge.id = unknown;
      // Refused for the new account, but only once it is signed in again.
      EXPECT_EQ(CodeOf(backend.CommitAsync({merge})), Code::PermissionDenied);
    }
    const std::string uid = Await(backend.SignInAnonymouslyAsync());
    EXPECT_NE(uid, unknown);
    EXPECT_EQ(stored.Load()->uid, uid) << "the new account is kept";
    backend::Write gold;
    gold.kind = backend::WriteKind::Merge;
    gold.collection = "users";
    gold.id = uid;
    gold.fields = {{"gold", std::int64_t{7}}};
    // Writing and reading the player's own document shows that the new credentials work, not just
    // that the uid changed.
    Await(backend.CommitAsync({gold}));
    EXPECT_EQ(IntField(Await(backend.GetAsync("users", uid))->fields, "gold"), 7);
  }
}

TEST_F(RemoteServerFixture, HeartbeatsKeepThePresenceAndLosingTheServerIsReported) {
  // Declared before the backend, so it is destroyed after it and the client never outlives its
  // server here.
  testsupport::ServerProcess server(ShortLease());
  // At 200 ms about five heartbeats fit into the lease of one second, so a single late one does
  // not end the presence.
  RemoteBackend backend(server.baseUrl(), dataDir, Heartbeat(std::chrono::milliseconds(200)));

  int connected = 0;
  int disconnected = 0;
  backend.WatchPresence([&] { ++connected; }, [&] { ++disconnected; });
  RunUntil([&] { return connected == 1; });
  // Three times the lease: without renewal the server would have closed the presence well within
  // this wait. The loop keeps running meanwhile, so a disconnect would be delivered and counted.
  const auto leaseAndMore = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  RunUntil([&] { return std::chrono::steady_clock::now() > leaseAndMore; });
  EXPECT_EQ(disconnected, 0) << "the heartbeats renewed the lease";

  server.Kill();
  RunUntil([&] { return disconnected == 1; });
  // With the server gone, no attempt to open the presence again may be reported as a connection.
  EXPECT_EQ(connected, 1);
  EXPECT_FALSE(Await(backend.IsReachableAsync()));
  EXPECT_EQ(CodeOf(backend.GetAsync("users", backend.userId())), Code::Unavailable);
}

TEST_F(RemoteServerFixture, APresenceTheServerClosesIsOpenedAgain) {
  testsupport::ServerProcess server(ShortLease());
  // Heartbeats slower than the lease: the server closes each presence after a second.
  RemoteBackend backend(server.baseUrl(), dataDir, Heartbeat(std::chrono::seconds(5)));
  int connected = 0;
  int disconnected = 0;
  backend.WatchPresence([&] { ++connected; }, [&] { ++disconnected; });
  // Each "connected" is the server saying it recorded the player online again.
  RunUntil([&] { return connected == 2; });
  // The second connection implies that the first presence was lost. The count is a lower bound,
  // since another close may arrive before the loop stops.
  EXPECT_GE(disconnected, 1);
}
