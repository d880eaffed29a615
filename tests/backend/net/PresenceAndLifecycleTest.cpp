// The presence WebSocket and the server's own life: start-up errors, and a stop that finishes
// the requests in flight and takes every connected player offline.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "backend/net/ServerFixture.h"
#include "backend/protocol/Json.h"

namespace backend::test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using testsupport::PresenceTestClient;

// Looks at presence from the outside: the helpers fetch the player's status document over HTTP, on
// a connection separate from the WebSocket under test.
class PresenceSocketTest : public ServerTest {
 protected:
  // The status document's "state", or "" when there is none.
  std::string StateOf(const Player& player) {
    const auto response = player.http->Get("/v1/documents/status/" + player.uid);
    // Any answer other than 200 counts as no state, including a refused request.
    if (response.status != 200)
      return "";
    const Document document = DocumentFromJson(response.json);
    const auto state = document.fields.find("state");
    return state == document.fields.end() ? "" : std::get<std::string>(state->second);
  }

  // Gives nullopt only when the field is missing. The response status is not checked, so the
  // status document must already exist.
  std::optional<Timestamp> LastChanged(const Player& player) {
    const Document document =
        DocumentFromJson(player.http->Get("/v1/documents/status/" + player.uid).json);
    const auto changed = document.fields.find("lastChanged");
    if (changed == document.fields.end())
      return std::nullopt;
    return std::get<Timestamp>(changed->second);
  }
};

TEST_P(PresenceSocketTest, OnlineWhileConnectedOfflineAfterClose) {
  Player player = SignIn();
  PresenceTestClient presence(server().baseUrl());
  ASSERT_EQ(presence.Connect(player.token), 101);
  // Waiting for this message is what makes the next check free of a race: by then the server has
  // recorded the player as online.
  EXPECT_EQ(presence.Read(), json({{"type", "online"}}));
  EXPECT_EQ(StateOf(player), "online");
  for (int i = 0; i < 2; ++i) {
    presence.SendHeartbeat();
    EXPECT_EQ(presence.Read(), json({{"type", "ack"}}));
  }
  // Taken after the heartbeats and before the close, so the later comparison measures the change
  // made by going offline.
  const Timestamp wentOnline = LastChanged(player).value_or(Timestamp{});
  presence.Close();
  // Close() does not wait for the server to update the document, so the state has to be polled.
  EXPECT_TRUE(Eventually([&] { return StateOf(player) == "offline"; }));
  const auto changed = LastChanged(player);
  ASSERT_TRUE(changed);
  EXPECT_GT(*changed, wentOnline);
}

// Contrasts two ways of vanishing: one client loses its connection, the other keeps it open but
// sends nothing.
TEST_P(PresenceSocketTest, LostConnectionsAndSilentClientsGoOffline) {
  Player dropped = SignIn();
  Player silent = SignIn();
  PresenceTestClient drop(server().baseUrl());
  PresenceTestClient quiet(server().baseUrl());
  ASSERT_EQ(drop.Connect(dropped.token), 101);
  ASSERT_EQ(quiet.Connect(silent.token), 101);
  // Both greetings are consumed here. Otherwise the last Read() of the test would return the
  // waiting "online" message instead of meeting the closed connection.
  drop.Read();
  quiet.Read();
  ASSERT_EQ(StateOf(silent), "online");

  drop.Drop();
  EXPECT_TRUE(Eventually([&] { return StateOf(dropped) == "offline"; }));
  // No heartbeat: offline once the lease ran out, and the server closes the connection.
  EXPECT_TRUE(Eventually([&] { return StateOf(silent) == "offline"; },
                         std::chrono::seconds(3 * kLeaseSeconds)));
  EXPECT_THROW(quiet.Read(), std::runtime_error);
}

// Presence belongs to the player, not to a connection: two sockets share one token, and only the
// closing of the second takes the player offline.
TEST_P(PresenceSocketTest, OnlineUntilTheLastConnectionOfAPlayerCloses) {
  Player player = SignIn();
  PresenceTestClient phone(server().baseUrl());
  PresenceTestClient tablet(server().baseUrl());
  ASSERT_EQ(phone.Connect(player.token), 101);
  ASSERT_EQ(tablet.Connect(player.token), 101);
  // Reading both greetings makes sure that both connections are registered before the first one
  // closes.
  phone.Read();
  tablet.Read();
  phone.Close();
  tablet.SendHeartbeat();
  // The remaining connection is still served after the other one has been closed from this side.
  EXPECT_EQ(tablet.Read(), json({{"type", "ack"}}));
  EXPECT_EQ(StateOf(player), "online");
  tablet.Close();
  EXPECT_TRUE(Eventually([&] { return StateOf(player) == "offline"; }));
}

// Leases live in the database: when an instance dies, another one's upkeep takes its players
// offline.
TEST_P(PresenceSocketTest, AnotherInstanceTakesTheKilledOnesPlayersOffline) {
  testsupport::ServerProcessOptions options;
  // Both processes open the same database. That is why a token issued by the fixture's server is
  // accepted by this one, and why the survivor can see the lease.
  options.db = url();
  options.args = {"--threads", "1", "--presence-lease-seconds", std::to_string(kLeaseSeconds)};
  testsupport::ServerProcess doomed(options);
  Player player = SignIn();
  PresenceTestClient presence(doomed.baseUrl());
  ASSERT_EQ(presence.Connect(player.token), 101);
  presence.Read();
  ASSERT_EQ(StateOf(player), "online");

  // A killed process cannot close its connections in order or write a final state, so only the
  // expiry of the lease can take the player offline. With a lease of 2 s and a round every 5 s,
  // that takes about 7 s; the 15 s leave room for a slow machine.
  doomed.Kill();
  // The lease runs out, then an upkeep round (every 5 s) of the surviving instance.
  EXPECT_TRUE(Eventually([&] { return StateOf(player) == "offline"; }, std::chrono::seconds(15)));
}

TEST_P(PresenceSocketTest, RefusesAnUpgradeWithoutAValidToken) {
  Player player = SignIn();
  for (const std::string& token : {std::string(), player.token + "x"}) {
    PresenceTestClient presence(server().baseUrl());
    EXPECT_EQ(presence.Connect(token), 401);
  }
  // No status document exists, so the refused upgrades left no trace of presence.
  EXPECT_EQ(StateOf(player), "");
}

// Holds three connections open when the signal comes: a presence socket, an idle HTTP connection
// and a half-sent request. The server must close the first, not wait for the second and answer the
// third before it exits.
TEST_P(PresenceSocketTest, StopFinishesRequestsInFlightAndTakesPlayersOffline) {
  Player player = SignIn();
  PresenceTestClient presence(server().baseUrl());
  ASSERT_EQ(presence.Connect(player.token), 101);
  presence.Read();
  auto idle = Client();
  ASSERT_EQ(idle->Get("/v1/health").status, 200);

  // A request whose body is still on its way when SIGTERM comes.
  const std::string body = json({{"fields", {{"gold", ValueToJson(std::int64_t{42})}}}}).dump();
  const std::string head = fmt::format(
      "PUT /v1/documents/users/{} HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer {}\r\n"
      "Content-Length: {}\r\n\r\n",
      player.uid, player.token, body.size());
  // A raw socket lets the test stop in the middle of the body and continue after the signal.
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server().port()));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The complete head and five bytes of the body: the server knows the full length and has to wait
  // for the rest.
  const std::string firstPart = head + body.substr(0, 5);
  ASSERT_EQ(write(socket, firstPart.data(), firstPart.size()),
            static_cast<ssize_t>(firstPart.size()));
  // Gives the server time to read the first part, so that the request is in progress when the
  // signal arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // Signals the process directly because the test still has work to do between the signal and the
  // exit; Wait() collects the exit code later.
  kill(server().pid(), SIGTERM);
  // The presence connection is closed by the server (and the close answered here).
  EXPECT_THROW(presence.Read(), std::runtime_error);
  // Sent only after the presence connection has ended, which shows that the shutdown is already
  // under way.
  const std::string rest = body.substr(5);
  ASSERT_EQ(write(socket, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  std::string answer;
  char buffer[4096];
  // Reads until the server closes the connection, since read() returns 0 only then. A connection
  // kept alive would leave this loop waiting.
  for (ssize_t n; (n = read(socket, buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(n));
  close(socket);
  EXPECT_THAT(answer, HasSubstr("HTTP/1.1 200"));
  EXPECT_THAT(answer, HasSubstr("Connection: close"));

  EXPECT_EQ(server().Wait(), 0);
  // The server has exited, so the results are read straight from the store.
  const auto status = store().Get("status", player.uid);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->fields.at("state"), Value(std::string("offline")));
  const auto user = store().Get("users", player.uid);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->fields.at("gold"), Value(std::int64_t{42}));
  EXPECT_THAT(Log(), HasSubstr("stopped"));
}

SIEGE_STORE_ENGINES(PresenceSocketTest);

// Bad flags and an unreachable database: exit 2 with one line on standard error.
TEST(ServerStartTest, RefusesBadFlagsWithOneLine) {
  const std::string binary = testsupport::ServerProcess::BinaryPath();
  // Each row gives an environment assignment or none, the flags, and a part of the expected
  // message. The rows with a variable check that settings from the environment are validated like
  // the flags.
  const struct {
    const char* env;
    const char* args;
    const char* message;
  } cases[] = {
      {"", "--listen 127.0.0.1:0", "no database"},
      {"", "--listen nowhere --db sqlite:/tmp/x.db", "HOST:PORT"},
      {"", "--listen 127.0.0.1:99999 --db sqlite:/tmp/x.db", "port must be 0 to 65535"},
      {"SIEGE_LISTEN=nowhere", "--db sqlite:/tmp/x.db", "HOST:PORT"},
      {"", "--listen 127.0.0.1:0 --db mysql:x", "cannot open the database"},
      {"SIEGE_DB=mysql:x", "--listen 127.0.0.1:0", "cannot open the database"},
      {"", "--listen 127.0.0.1:0 --db postgres:postgresql://nobody@127.0.0.1:1/none",
       "cannot open the database"},
      {"", "--listen 127.0.0.1:0 --db sqlite:/tmp/x.db --threads zero", "--threads"},
      {"", "--listen 127.0.0.1:0 --db sqlite:/tmp/x.db --no-such-flag", "no-such-flag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.env) + " " + c.args);
    // The -u options remove settings inherited from the caller, which could otherwise supply the
    // database a row leaves out. The order of the redirections matters: standard error goes to the
    // pipe first, then standard output is discarded. Reversed, both would be discarded and the
    // output would be empty.
    const std::string command = fmt::format(
        "env -u SIEGE_DB -u SIEGE_LISTEN {} '{}' {} 2>&1 >/dev/null", c.env, binary, c.args);
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    // Reads to the end before pclose(), so the child is not cut off while it is still writing.
    while (fgets(buffer, sizeof buffer, pipe))
      output += buffer;
    // pclose() returns a wait status, not the exit code, hence the two macros below.
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_THAT(output, HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace backend::test
