// The embedded backend's own duties: the user document of earlier versions carried into the
// database once (an unreadable one left where it is), and rivals seeded once.
#include <fstream>

#include "platform/backend/BackendLoop.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/core/Files.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct EmbeddedBackendFixture : BackendLoop {
  fs::path OldFile() const { return dataDir / EmbeddedBackend::OLD_USER_FILE; }
  // The suffix is appended to the complete old name, so the renamed file stays in the same folder.
  fs::path MigratedFile() const {
    return OldFile().string() + EmbeddedBackend::OLD_USER_FILE_SUFFIX;
  }
  // Call this before creating the backend that should find the file. Binary mode keeps the bytes
  // as given, which the later comparison with the file needs, and the temporary stream closes the
  // file at the end of the statement.
  void WriteOldFile(const std::string& bytes) const {
    fs::create_directories(OldFile().parent_path());
    std::ofstream(OldFile(), std::ios::binary) << bytes;
  }
  // The signed-in player's user document; empty when there is none.
  FieldMap User(EmbeddedBackend& backend) {
    // Signing in first makes the helper usable on a backend just opened, and gives the id under
    // which the user document is stored.
    const std::string uid = Await(backend.SignInAnonymouslyAsync());
    std::optional<Document> user = Await(backend.GetAsync("users", uid));
    return user ? user->fields : FieldMap{};
  }
  // An increment of "gold" by an update (or a merge, which creates the document).
  void AddGold(EmbeddedBackend& backend, std::int64_t delta,
               ::backend::WriteKind kind = ::backend::WriteKind::Update) {
    ::backend::Write update;
    update.kind = kind;
    update.collection = "users";
    update.id = Await(backend.SignInAnonymouslyAsync());
    // The delta is added to the stored value. With a merge on a missing document the field starts
    // from nothing, so adding 3 gives 3.
    update.transforms.push_back({"gold", ::backend::FieldTransform::Kind::Increment, delta});
    Await(backend.CommitAsync({update}));
  }
};

}  // namespace

TEST_F(EmbeddedBackendFixture, TheOldUserFileMovesIntoTheDatabaseOnce) {
  // "gem" is not among the fields expected afterwards: the move takes over the gold and the
  // payment ids and leaves this one out.
  WriteOldFile(R"({"gold": 1200, "paymentIdsJson": "[\"stage_reward:1_5\"]", "gem": 3})");
  {
    EmbeddedBackend backend(dataDir);
    const FieldMap user = User(backend);
    EXPECT_EQ(user, (FieldMap{{"gold", std::int64_t{1200}},
                              {"paymentIdsJson", std::string(R"(["stage_reward:1_5"])")}}))
        << "a payment made before the move stays applied";
    // Makes the database differ from the old file: 1200 - 200 = 1000. A second move after the
    // restart would bring back 1200.
    AddGold(backend, -200);
  }
  EXPECT_FALSE(fs::exists(OldFile()));
  EXPECT_TRUE(fs::exists(MigratedFile())) << "nothing is deleted";

  // Opened on the same folder after the first backend has been closed by the end of its block.
  EmbeddedBackend restarted(dataDir);
  EXPECT_EQ(IntField(User(restarted), "gold"), 1000) << "carried only once";
}

TEST_F(EmbeddedBackendFixture, AnOldUserFileThatCannotBeCarriedIsLeftAlone) {
  // Cut-off JSON, a list instead of an object, gold that is not a number, and payment ids that are
  // not a list. In the last one the gold alone would be readable, yet nothing is carried: the file
  // moves as a whole or not at all.
  for (const char* bytes : {"{\"gold\":", "[1,2]", "{\"gold\":[1]}",
                            "{\"gold\": 5, \"paymentIdsJson\": \"not a list\"}"}) {
    SCOPED_TRACE(bytes);
    // Removes the previous case's database as well, so that its 3 gold cannot show up here.
    fs::remove_all(dataDir);
    WriteOldFile(bytes);
    EmbeddedBackend backend(dataDir);
    EXPECT_TRUE(User(backend).empty()) << "the game still starts";
    // A merge, because there is no user document that an update could change.
    AddGold(backend, 3, ::backend::WriteKind::Merge);
    EXPECT_EQ(IntField(User(backend), "gold"), 3);
    // The file keeps its name and its bytes even after the new document has been written.
    EXPECT_EQ(Files::ReadFile(OldFile()), bytes);
  }
}

TEST_F(EmbeddedBackendFixture, RivalsAreSeededOnceAndReadyToBeMatched) {
  backend::Service::Rival rival{.uid = "rival-knight",
                                .name = "ナイト",
                                .rank = 620,
                                .craftEntityJson = R"({"CraftItems": [], "MiniCrystals": []})"};
  {
    EmbeddedBackend backend(dataDir);
    // A rival is given as an id and a function that makes it, so the backend can look for the id
    // before anything is built.
    backend.SeedRivals({{rival.uid, [rival] { return rival; }}});
    Await(backend.SignInAnonymouslyAsync());
  }
  // A rival that exists is not even made again.
  EmbeddedBackend restarted(dataDir);
  // A rival written a second time would show up under this name in the query below.
  rival.name = "renamed";
  int made = 0;
  restarted.SeedRivals({{rival.uid, [&] {
                           ++made;
                           return rival;
                         }}});

  backend::Query ready;
  ready.collection = "status";
  ready.filters.push_back({"isOnlineBattleReady", backend::FilterOp::Equal, true});
  std::vector<Document> found = Await(restarted.QueryAsync(ready));
  // Stops the test here when the count is wrong, since the next lines read the first element.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, "rival-knight");
  EXPECT_EQ(found[0].fields.at("name"), FieldValue(std::string("ナイト")));
  // The rival above names no state, yet its document has one and matches the ready filter.
  EXPECT_EQ(found[0].fields.at("state"), FieldValue(std::string("offline")));
  EXPECT_EQ(made, 0);
}
