// What the game relies on from either backend, the embedded one on a data directory and the
// remote one on a real siege-server: a stable sign-in per data directory, documents that travel
// whole with their types, failures that keep their codes, the game's pay-once gold (each payment
// applied once, also when several race) and presence from connection to destruction. Every
// task finishes only through the main loop.
#include <sys/stat.h>

#include <thread>

#include "online/FirestoreAPI.h"
#include "platform/backend/BackendLoop.h"
#include "platform/backend/Credentials.h"
#include "platform/backend/EmbeddedBackend.h"

#include "platform/backend/RemoteBackend.h"
#include "support/ServerProcess.h"

using namespace engine;
namespace fs = std::filesystem;
using Code = BackendError::Code;

namespace {

// The test parameter: it decides which backend Make builds, so each test body is written once for
// both.
enum class Kind { Embedded, Remote };

// One server for the whole suite, on a database of its own that goes with it.
struct SuiteServer {
  // The process id in the name keeps test runs at the same time on separate databases. dir must
  // stay declared before server, whose address is built from it.
  fs::path dir =
      CreatedDir(fs::temp_directory_path() / ("siege-contract-" + std::to_string(::getpid())));
  testsupport::ServerProcess server{"sqlite:" + (dir / "db").string()};
  // The server is stopped first because its database lies in the directory that is then removed.
  ~SuiteServer() {
    server.Stop();
    fs::remove_all(dir);
  }
};

testsupport::ServerProcess& SharedServer() {
  // Created at the first call, so a run with only embedded tests starts no server. It lasts until
  // the process exits.
  static SuiteServer suite;
  return suite.server;
}

struct BackendContract : BackendLoop, ::testing::WithParamInterface<Kind> {
  // The directory stands for one installation: a second backend on the same one signs in to the
  // same account, and another directory gets another account.
  std::unique_ptr<IBackend> Make(const fs::path& dir) {
    if (GetParam() == Kind::Embedded)
      return std::make_unique<EmbeddedBackend>(dir);
    return std::make_unique<RemoteBackend>(SharedServer().baseUrl(), dir);
  }
  std::unique_ptr<IBackend> Make() { return Make(dataDir); }

  // Builds a write with no precondition set; a test that needs one adds it to the result.
  static backend::Write Merge(std::string collection, std::string id, FieldMap fields) {
    backend::Write write;
    write.kind = backend::WriteKind::Merge;
    write.collection = std::move(collection);
    write.id = std::move(id);
    write.fields = std::move(fields);
    return write;
  }

  // The presence "state" of `uid` as the status document says, once it equals `expected`
  // (presence is written by the server on its own time).
  std::string AwaitPresenceState(IBackend& reader, const std::string& uid,
                                 const std::string& expected) {
    std::string state;
    // Reads the document again until the state matches. A missing document, a missing field and a
    // field that isn't a string all count as "", so none of them ends the test early.
    RunUntil([&] {
      std::optional<Document> status = Await(reader.GetAsync("status", uid));
      // The default iterator is only a placeholder; status is tested before it is used.
      auto it = status ? status->fields.find("state") : FieldMap::iterator();
      state =
          status && it != status->fields.end() && std::holds_alternative<std::string>(it->second)
              ? std::get<std::string>(it->second)
              : "";
      return state == expected;
    });
    return state;
  }
};

// Reports the thread on which the coroutine goes on after its co_await, which shows where the task
// was completed.
Task<std::thread::id> ThreadThatResumes(Task<backend::CommitResult> task) {
  co_await task;
  co_return std::this_thread::get_id();
}

}  // namespace

TEST_P(BackendContract, SignInIsStablePerDataDirectoryAndItsTokenPrivate) {
  std::string uid;
  {
    // This block destroys the first backend before the next one opens the same directory, as a
    // restart would.
    auto backend = Make();
    EXPECT_EQ(backend->userId(), "");
    uid = Await(backend->SignInAnonymouslyAsync());
    EXPECT_FALSE(uid.empty());
    EXPECT_EQ(backend->userId(), uid);
  }
  EXPECT_EQ(Await(Make()->SignInAnonymouslyAsync()), uid) << "a restart keeps the account";
  EXPECT_NE(Await(Make(dataDir / "other")->SignInAnonymouslyAsync()), uid);

  struct stat file {};
  ASSERT_EQ(::stat((dataDir / CredentialStore::FILE).c_str(), &file), 0);
  // The mask leaves only the permission bits: read and write for the owner, nothing for group or
  // others.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
}

TEST_P(BackendContract, DocumentsTravelWholeAndFinishOnTheMainThread) {
  auto backend = Make();
  const std::string uid = Await(backend->SignInAnonymouslyAsync());
  // The values are picked to show damage on the way: a number too large for 32 bits, a false that
  // could be mistaken for a missing field, and text with quotes and braces of its own.
  const FieldMap user{{"gold", std::int64_t{1} << 40},
                      {"isTestAcount", false},
                      {"levelEntityJson", std::string(R"({"knight":3})")}};
  // Adds text outside ASCII and a timestamp whose last digits would reveal any rounding.
  const FieldMap status{{"name", std::string("ナイト")},
                        {"isOnlineBattleReady", true},
                        {"lastBeingAttacked", Timestamp{946684800123456}}};

  Task<backend::CommitResult> commit =
      backend->CommitAsync({Merge("users", uid, user), Merge("status", uid, status)});
  Task<std::thread::id> resumedOn = ThreadThatResumes(std::move(commit));
  // No frame has run since the commit was started, so even a backend that has its answer ready
  // must hold it back.
  EXPECT_FALSE(resumedOn.IsCompleted()) << "a call finishes only in a later frame";
  EXPECT_EQ(Await(std::move(resumedOn)), std::this_thread::get_id());

  std::optional<Document> stored = Await(backend->GetAsync("users", uid));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->fields, user);
  EXPECT_EQ(stored->version, 1);
  // A missing document is an empty result, not an error.
  EXPECT_EQ(Await(backend->GetAsync("users", "nobody")), std::nullopt);

  backend::Query ready;
  ready.collection = "status";
  ready.filters.push_back({"isOnlineBattleReady", backend::FilterOp::Equal, true});
  // The second filter narrows the query to the document written above, as tests on the remote
  // backend share one database.
  ready.filters.push_back({"name", backend::FilterOp::Equal, std::string("ナイト")});
  std::vector<Document> found = Await(backend->QueryAsync(ready));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, uid);
  EXPECT_EQ(found[0].fields.at("lastBeingAttacked"), FieldValue(Timestamp{946684800123456}));

  backend::Write stale = Merge("users", uid, {{"gem", std::int64_t{1}}});
  // The document is at version 1, so a write that expects version 7 can't match.
  stale.precondition.version = 7;
  const struct {
    const char* what;
    backend::Write write;
    Code code;
  } refused[] = {
      {"another player's user document", Merge("users", "someone-else", {}),
       Code::PermissionDenied},
      {"a stale read version", stale, Code::Aborted},
      {"a field of the wrong type", Merge("users", uid, {{"gold", std::string("lots")}}),
       Code::InvalidArgument},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    // Each write goes in a commit of its own, so one refusal can't hide another.
    EXPECT_EQ(CodeOf(backend->CommitAsync({c.write})), c.code);
  }
  EXPECT_EQ(CodeOf(backend->CallFunctionAsync("noSuchFunction", nlohmann::json::object())),
            Code::NotFound);
  // Equality with the whole map shows that neither the gem field nor the text value for gold got
  // in.
  EXPECT_EQ(Await(backend->GetAsync("users", uid))->fields, user) << "nothing refused was kept";
}

TEST_P(BackendContract, TheGamesPaymentsNeedTheDocumentAndApplyEachIdOnceAlsoWhenTheyRace) {
  std::shared_ptr<IBackend> backend = Make();
  // FirestoreAPI takes no backend argument and works on the current one, so this must come before
  // its first call.
  SetCurrentBackend(backend);
  // Clears the current backend even if an Await throws. It is declared after backend and so runs
  // before that pointer is released.
  struct Uninstall {
    ~Uninstall() { SetCurrentBackend(nullptr); }
  } uninstall;
  const std::string uid = Await(backend->SignInAnonymouslyAsync());
  // The user document doesn't exist yet, and a payment doesn't create it.
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateGoldOnceAsync(5, "stage_reward:1_1")), Code::NotFound);
  Await(backend->CommitAsync({Merge("users", uid, {{"gold", std::int64_t{110}}})}));

  // Three payments in flight at once: each reads the same version, the later ones rerun.
  Task<bool> first = FirestoreAPI::UpdateGoldOnceAsync(500, "stage_reward:1_5");
  Task<bool> second = FirestoreAPI::UpdateGoldOnceAsync(300, "stage_reward:1_10");
  // The same id as the first payment, started before that one has been awaited. It must end as
  // false, meaning nothing was paid, and not as an error.
  Task<bool> again = FirestoreAPI::UpdateGoldOnceAsync(500, "stage_reward:1_5");
  EXPECT_TRUE(Await(std::move(first)));
  EXPECT_TRUE(Await(std::move(second)));
  EXPECT_FALSE(Await(std::move(again)));
  EXPECT_EQ(CodeOf(FirestoreAPI::UpdateGoldOnceAsync(1, "")), Code::InvalidArgument);

  const FieldMap user = Await(backend->GetAsync("users", uid))->fields;
  // 110 + 500 + 300 = 910; the repeated 500 is not added.
  EXPECT_EQ(IntField(user, "gold"), 910);
  // The ids are stored in the same document as the gold, in the order in which they were applied.
  EXPECT_EQ(user.at("paymentIdsJson"),
            FieldValue(std::string(R"(["stage_reward:1_5","stage_reward:1_10"])")));
}

TEST_P(BackendContract, PresenceIsOnlineWhileWatchedAndOfflineOnceTheBackendIsGone) {
  auto backend = Make();
  const std::string uid = Await(backend->SignInAnonymouslyAsync());
  int connected = 0;
  std::thread::id connectedOn;
  // The handler writes to locals of this test, so the backend is reset below while they still
  // exist.
  backend->WatchPresence([&] {
    ++connected;
    connectedOn = std::this_thread::get_id();
  });
  RunUntil([&] { return connected == 1; });
  EXPECT_EQ(connectedOn, std::this_thread::get_id());
  EXPECT_EQ(AwaitPresenceState(*backend, uid, "online"), "online");

  int replaced = 0;
  backend->WatchPresence([&] { ++replaced; });
  // The new handler is called even though the first connection was already reported.
  RunUntil([&] { return replaced == 1; });
  EXPECT_EQ(connected, 1) << "the second call replaced the handler";

  // Destroying the backend is what ends the presence; there is no separate sign-out.
  backend.reset();
  // Opened on the same directory but without WatchPresence, so reading the status doesn't bring
  // the player online again.
  auto reader = Make();
  EXPECT_EQ(AwaitPresenceState(*reader, uid, "offline"), "offline");
}

// Separate instantiations give the tests different name prefixes, so either backend can be run
// alone with a filter.
INSTANTIATE_TEST_SUITE_P(Embedded, BackendContract, ::testing::Values(Kind::Embedded));
INSTANTIATE_TEST_SUITE_P(Remote, BackendContract, ::testing::Values(Kind::Remote));
