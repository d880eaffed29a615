// The entry scene in the real loop on an embedded backend in a temporary folder (and once on a
// real siege-server): a new player's documents are created with every default, a stored player
// only gains the fields it lacks, and every gate (offline, maintenance, app version, a failure)
// ends on its dialog.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "gamedata/MetaDto.h"
#include "online/PlayerObserver.h"
#include "online/UserDoc.h"
#include "platform/EngineSetup.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/backend/RemoteBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/DialogWidget.h"
#include "shell/LocalizationTestPrefs.h"
#include "shell/Msg.h"
#include "shell/MsgConst.h"
#include "shell/SceneStackManager.h"
#include "shell/SceneTransitionManager.h"
#include "shell/StartGameCtl.h"
#include "shell/StartScene.h"
#include "shell/StartTestBackend.h"
#include "storage/json/StoreSerializer.h"
#include "storage/repo/AllCraftsRepo.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/UnitProductionRepo.h"
#include "support/ServerProcess.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* OK_BUTTON = "DialogWidget/fullScreenBG/Panel/parentButton/btnYes";
constexpr std::int64_t MICROS_PER_HOUR = 3600LL * 1000000;

// Wall-clock time, since a maintenance end is a point in real time and not in the engine's frame
// time.
Timestamp Now() {
  using namespace std::chrono;
  return {duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()};
}

// Settings that let an app of the given version through, with maintenance off. The adFrequency of
// 3 differs from the 4 a launch without these settings ends with, so a test can tell which source
// was used.
FieldMap Settings(const std::string& version) {
  return {{"version", version},
          {"isMaintenance", false},
          {"randomSeedRangeListEntityJson", std::string("{}")},
          {"adFrequency", std::int64_t{3}}};
}

// The process's time zone for the life of the object.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The value is copied into a string because the setenv below may invalidate the pointer getenv
    // returned. An empty optional records that TZ was not set at all.
    if (const char* current = getenv("TZ"))
      saved_ = current;
    setenv("TZ", zone, 1);
    // The C library rereads TZ here; changing the variable alone need not affect later local time
    // conversions.
    tzset();
  }
  ~TimeZone() {
    // An unset TZ and an empty one mean different things to the C library, so a variable that was
    // absent is removed again instead of being set to "".
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // A copy would restore the zone a second time, possibly in the middle of another object's life.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

// Holds one game per test. Member order matters: the engine is built on the platform and the
// driver on both, and destruction runs the other way round.
struct StartFixture : ::testing::Test {
  // The process id and the test's name keep test processes that run side by side out of each
  // other's folders.
  fs::path base =
      fs::temp_directory_path() / ("siege-start-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<testsupport::ServerProcess> server;  // outlives the backend that talks to it
  HeadlessPlatform platform;
  Engine engine{platform};
  UiDriver ui{platform, engine};
  std::shared_ptr<StartTestBackend> backend;

  StartFixture() {
    TempPrefs();
    // A crashed run with the same process id may have left files here, which would turn a new
    // player into a stored one.
    fs::remove_all(base);
    Files::SetDataDir(base);
    InstallAppSystems(engine);
    // The wrapper stays reachable through the fixture, so a test can switch it offline or replace
    // the settings while the game uses it as the current backend.
    backend = std::make_shared<StartTestBackend>(std::make_shared<EmbeddedBackend>(base));
    SetCurrentBackend(backend);
    // These objects are shared by the whole process; without the resets, the player of one test
    // would show up in the next.
    PlayerObserver::Reset();
    AllyMeta::Reset();
    SceneStackManager::Reset();
    engine.scenes().Register(StartScene::SCENE_NAME, &StartScene::Build);
    // An empty scene is enough, because the tests only look at the name of the scene the start
    // arrives at. The home scene is not registered here, so a test that ends there registers it
    // itself.
    engine.scenes().Register(SceneTransitionManager::SCENE_STAGE_SELECT, [](Scene&) {});
  }
  ~StartFixture() override {
    // Both references held on the fixture's behalf, the global one and its own, go before the
    // folder is removed, so the backend is not kept alive over deleted files.
    SetCurrentBackend(nullptr);
    backend.reset();
    SceneStackManager::Reset();
    Files::ResetDataDir();
    fs::remove_all(base);
  }

  // The player on a siege-server of the test's own, through the remote backend.
  void UseServer() {
    // The constructor removed the folder, and SQLite creates a missing database file but not the
    // directory around it.
    fs::create_directories(base);
    server =
        std::make_unique<testsupport::ServerProcess>("sqlite:" + (base / "server.db").string());
    SetCurrentBackend(nullptr);
    backend = std::make_shared<StartTestBackend>(
        std::make_shared<RemoteBackend>(server->baseUrl(), base / "remote"));
    SetCurrentBackend(backend);
  }

  std::string Active() { return engine.scenes().activeScene().name(); }
  DialogWidget& Dialog() {
    return *engine.scenes().activeScene().Get("DialogWidget").GetComponent<DialogWidget>();
  }
  // The name is checked first because Dialog() looks its object up in the active scene, and the
  // scenes the start leads to are registered empty in these tests.
  bool DialogShown() { return Active() == "Start" && Dialog().fullScreenBG->activeInHierarchy(); }

  // Frames until `done` (the backend answers from its own thread); false after ten seconds.
  bool RunUntil(const std::function<bool()>& done) {
    // The steady clock keeps the limit at ten real seconds even if the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first frame, so one that already holds runs no frame at
    // all. It may itself call Await, which nests another RunUntil with a limit of its own.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      engine.RunFrame();
      // Frames cost almost no real time without a display, so the pause leaves the backend's
      // thread room to answer.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Counts game time by adding up frame lengths and never sleeps, so it suits delays of the game
  // but not answers of the backend.
  void RunSeconds(double seconds) {
    for (double t = 0; t < seconds; t += HeadlessPlatform::kFrameSeconds)
      engine.RunFrame();
  }
  // Drives the frame loop until the task completes, so a test can use a backend call like a
  // blocking one. EXPECT is used because a fatal assertion cannot stand in a function that returns
  // a value.
  template <class T>
  T Await(Task<T> task) {
    EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  // Opens "Start" (as this build, or as `appVersion`) and runs it until it leaves or stops on
  // a dialog.
  void Launch(const std::string& appVersion = {}) {
    // The scene is loaded first because the controller whose version is overridden belongs to it;
    // the override is in place before this function runs a frame.
    Scene& start = engine.scenes().LoadScene(StartScene::SCENE_NAME);
    if (!appVersion.empty())
      start.Get("StartGameCtl").GetComponent<StartGameCtl>()->appVersion = appVersion;
    // A fatal assertion only leaves Launch, not the test that called it, so the tests check the
    // scene or the dialog afterwards.
    ASSERT_TRUE(RunUntil([&] { return Active() != "Start" || DialogShown(); }));
  }
  // The dialog the start stopped on: its text, and the label of its one button ("" for none).
  std::pair<std::string, std::string> Stopped() {
    // The name of the scene goes into the text, so a failed comparison shows where the start went
    // instead.
    if (!DialogShown())
      return {"(no dialog: " + Active() + ")", ""};
    DialogWidget& dialog = Dialog();
    EXPECT_FALSE(dialog.btnNo->gameObject().activeSelf());
    EXPECT_FALSE(dialog.btnCancel->gameObject().activeSelf());
    // The label counts only if the button and the panel around it are both active; the error
    // dialog hides the panel and so yields "".
    bool oneButton = dialog.parentButton->activeSelf() && dialog.btnYes->gameObject().activeSelf();
    return {dialog.Description->text(), oneButton ? dialog.yesTxt->text() : ""};
  }

  // Reads from the inner backend, past the simulated outage and the replaced settings. A missing
  // document gives an empty map, so comparisons with its fields fail without a crash.
  FieldMap Stored(const char* collection) {
    std::optional<Document> doc = Await(backend->inner->GetAsync(collection, backend->userId()));
    return doc ? doc->fields : FieldMap{};
  }
  // Prepares a stored player before Launch. The sign-in comes first because the user id serves as
  // the document's id, and it goes to the inner backend so that offlineAfterSignIn is not
  // triggered.
  void Store(const char* collection, FieldMap fields) {
    Await(backend->inner->SignInAnonymouslyAsync());
    ::backend::Write write;
    write.kind = ::backend::WriteKind::Merge;
    write.collection = collection;
    write.id = backend->userId();
    write.fields = std::move(fields);
    Await(backend->inner->CommitAsync({write}));
  }
};

}  // namespace

TEST_F(StartFixture, AFirstLaunchCreatesBothDocumentsWithEveryDefaultAndGoesOn) {
  Launch();
  ASSERT_EQ(Active(), SceneTransitionManager::SCENE_STAGE_SELECT) << Stopped().first;
  EXPECT_TRUE(SceneStackManager::Instance().stack().empty()) << "nothing pushed";

  FieldMap status = Stored("status");
  EXPECT_EQ(status["rank"], FieldValue{std::int64_t{500}});
  EXPECT_EQ(status["name"], FieldValue{std::string()});
  EXPECT_EQ(status["isOnlineBattleReady"], FieldValue{false});
  EXPECT_EQ(status["isInBattle"], FieldValue{false});
  // The fallback of -1 lies outside 1 to 10, so a missing field fails the check below as well. The
  // number itself may differ from run to run.
  std::int64_t battleRandom = IntField(status, "battleRandom", -1);
  EXPECT_TRUE(battleRandom >= 1 && battleRandom <= 10) << battleRandom;
  FieldMap user = Stored("users");
  EXPECT_EQ(user["craftEntityJson"], FieldValue{UserDoc::DefaultCraftEntityJson()});
  EXPECT_EQ(user["levelEntityJson"], FieldValue{std::string("{}")});
  EXPECT_EQ(user["gold"], FieldValue{std::int64_t{0}});
  EXPECT_EQ(user["gem"], FieldValue{std::int64_t{0}});
  EXPECT_EQ(user["isTestAcount"], FieldValue{false});

  // The same defaults must also have reached the local documents, which are compared in their
  // serialised form.
  EXPECT_EQ(SerializeForStore(LevelRepo().LoadRecord()), SerializeForStore(LevelEntity{}));
  CraftEntity fortress = AllCraftsRepo().LoadCraft(AllCraftsRepo::FIRST_INDEX);
  EXPECT_EQ(fortress.CraftItems.size(), 21u);
  EXPECT_EQ(SerializeForStore(fortress), UserDoc::DefaultCraftEntityJson());
  UnitProductionDictEntity production = UnitProductionRepo().LoadRecord();
  // Fatal, because at(1) below would throw on an empty dictionary.
  ASSERT_EQ(production.size(), 1u);
  EXPECT_EQ(production.at(1).UnitId, 1);
  EXPECT_EQ(production.at(1).Quantity, 55);

  PlayerObserver& player = PlayerObserver::Instance();
  EXPECT_EQ(player.Rank.Value(), 500);
  EXPECT_EQ(player.Name.Value(), "");
  EXPECT_EQ(player.Gold.Value(), 0);
  EXPECT_FALSE(player.IsOnlineBattleReady.Value());
  EXPECT_EQ(player.AdFrequency, 4);
}

TEST_F(StartFixture, AFirstLaunchOnASiegeServerCreatesThePlayerThere) {
  // Must precede Launch, since the start works with whichever backend is current.
  UseServer();
  Launch();
  ASSERT_EQ(Active(), SceneTransitionManager::SCENE_STAGE_SELECT) << Stopped().first;
  EXPECT_EQ(Stored("status")["rank"], FieldValue{std::int64_t{500}});
  // The presence state may arrive after the scene has changed, so the document is read again until
  // it says "online".
  EXPECT_TRUE(RunUntil([&] {
    return Stored("status")["state"] == FieldValue{std::string("online")};
  })) << "presence is watched";
  EXPECT_EQ(Stored("users")["craftEntityJson"], FieldValue{UserDoc::DefaultCraftEntityJson()});
  EXPECT_EQ(AllCraftsRepo().LoadCraft(AllCraftsRepo::FIRST_INDEX).CraftItems.size(), 21u);
  EXPECT_EQ(PlayerObserver::Instance().Rank.Value(), 500);
}

TEST_F(StartFixture, AStoredPlayerGainsOnlyTheMissingFieldAndPlaysWithTheStoredValues) {
  // A new player ends on the stage selection, but this stored one goes to the home scene.
  engine.scenes().Register(SceneTransitionManager::SCENE_HOME, [](Scene&) {});
  LevelEntity levels;
  levels.Crystal = 3;
  levels.Unit = {{1, 4}, {2, 2}};
  // The text must match the serialiser's output to the byte, including the field order and "0.0",
  // because the local copy is compared with it after a load and a save.
  const std::string craft = R"({"CraftItems":[{"Id":3,"Position":{"x":1.5,"y":-2.5,"z":0.0}}],)"
                            R"("MiniCrystals":[]})";
  // Every field a new player gets is present except "gem", the single gap the start has to fill.
  Store("users", {{"craftEntityJson", craft},
                  {"levelEntityJson", SerializeForStore(levels)},
                  {"gold", std::int64_t{1234}},
                  {"isTestAcount", false}});
  Store("status", {{"rank", std::int64_t{640}},
                   {"name", std::string("Rook")},
                   {"isOnlineBattleReady", true},
                   {"isInBattle", false},
                   {"battleRandom", std::int64_t{7}}});
  // The documents are read back before the launch, so the comparison covers everything the backend
  // holds for them and not just the fields listed above.
  FieldMap userBefore = Stored("users");
  FieldMap statusBefore = Stored("status");
  // An empty production differs from the default of 55 units, so it shows at the end whether the
  // start overwrote the file.
  UnitProductionRepo().Save({});

  Launch();
  ASSERT_EQ(Active(), SceneTransitionManager::SCENE_HOME) << Stopped().first;

  FieldMap expectedUser = userBefore;
  expectedUser["gem"] = std::int64_t{0};
  EXPECT_EQ(Stored("users"), expectedUser) << "only the missing field is written";
  FieldMap status = Stored("status");
  // Presence adds these two fields on its own; with them removed, the rest must equal the earlier
  // document.
  for (const char* presence : {"state", "lastChanged"})
    status.erase(presence);
  EXPECT_EQ(status, statusBefore);

  PlayerObserver& player = PlayerObserver::Instance();
  EXPECT_EQ(player.Gold.Value(), 1234);
  EXPECT_EQ(player.Gem.Value(), 0);
  EXPECT_EQ(player.Rank.Value(), 640);
  EXPECT_EQ(player.Name.Value(), "Rook");
  EXPECT_TRUE(player.IsOnlineBattleReady.Value());
  EXPECT_EQ(SerializeForStore(LevelRepo().LoadRecord()), SerializeForStore(levels));
  EXPECT_EQ(SerializeForStore(AllCraftsRepo().LoadCraft(0)), craft);
  EXPECT_EQ(AllyMeta::Instance().MetaDto()->CrystalMeta.Level, 3) << "the levels apply now";
  EXPECT_TRUE(UnitProductionRepo().LoadRecord().empty()) << "an existing production stays";
}

TEST_F(StartFixture, TheSettingsGatesStopTheStartWithTheirMessage) {
  // Shown in the device's time zone: nine hours ahead of UTC here.
  const TimeZone tokyo("JST-9");
  // Rounds down to the full hour, then adds five hours and seven minutes: 10:42 UTC gives 15:07
  // UTC. The end is thus always more than four hours ahead, and its minutes are known to be 07.
  const Timestamp end{(Now().micros / MICROS_PER_HOUR + 5) * MICROS_PER_HOUR + 7 * 60 * 1000000};
  const std::time_t endSeconds = end.micros / 1000000;
  std::tm utc{};
  gmtime_r(&endSeconds, &utc);
  // The offset is added by hand to check the game's own conversion: 15:07 UTC becomes 00:07, as
  // (15 + 9) % 24 is 0.
  const std::string endShown = fmt::format(" {:02}:07", (utc.tm_hour + 9) % 24);

  struct Case {
    const char* what;
    std::optional<Timestamp> maintenanceEnd;  // none: no maintenance
    bool maintenance;
    const char* appVersion;
    std::function<std::string()> message;  // empty: the start goes on
  };
  // All cases run against a setting of 1.4.0. A different third number passes, while a difference
  // in the second stops the start, with one message for newer apps and another for older ones.
  const Case cases[] = {
      {"maintenance until a time ahead", end, true, "1.4.0",
       [&] { return Msg::Get(MsgConst::E_MAINTENANCE_WITH_TIME); }},
      {"maintenance whose end has passed", Timestamp{Now().micros - MICROS_PER_HOUR}, true, "1.4.0",
       [] { return Msg::Get(MsgConst::E_MAINTENANCE); }},
      {"a patch release newer than the setting", std::nullopt, false, "1.4.9", nullptr},
      {"an app newer than the setting", std::nullopt, false, "1.5.0",
       [] { return Msg::Get(MsgConst::E_APP_VERSION_WAIT); }},
      {"an app older than the setting", std::nullopt, false, "1.3.9",
       [] { return Msg::Get(MsgConst::E_APP_VERSION_UPDATE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FieldMap settings = Settings("1.4.0");
    settings["isMaintenance"] = c.maintenance;
    if (c.maintenanceEnd)
      settings["scheduledEndTime"] = *c.maintenanceEnd;
    backend->settings = settings;
    Launch(c.appVersion);
    if (!c.message) {
      EXPECT_EQ(Active(), SceneTransitionManager::SCENE_STAGE_SELECT) << Stopped().first;
      EXPECT_EQ(PlayerObserver::Instance().AdFrequency, 3) << "taken from the settings";
      // This case got through and wrote the local level document; left in place, it would fail the
      // check for no local file in the cases that follow.
      LevelRepo().Delete();
      continue;
    }
    std::string expected = c.message();
    // Only the message with a time has the placeholder; the others are compared unchanged.
    if (auto at = expected.find("{0}"); at != std::string::npos)
      expected.replace(at, 3, endShown);
    EXPECT_EQ(Stopped(), std::make_pair(expected, std::string("OK")));
    EXPECT_FALSE(LevelRepo().ExistsFile()) << "nothing written locally";
  }
}

TEST_F(StartFixture, OfflineShowsTheOfflineMessageAndOkStartsTheWholeSequenceAgain) {
  struct Case {
    const char* what;
    bool offline;
    bool offlineAfterSignIn;
  };
  // In the second case the wrapper lets the sign-in succeed and then sets offline itself, so the
  // first read after it fails.
  const Case cases[] = {
      {"offline from the start", true, false},
      {"offline between the sign-in and the settings", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend->offline = c.offline;
    backend->offlineAfterSignIn = c.offlineAfterSignIn;
    Launch();
    EXPECT_EQ(Stopped(), std::make_pair(Msg::Get(MsgConst::E_OFFLINE), std::string("OK")));
    EXPECT_FALSE(LevelRepo().ExistsFile());

    // Both flags are cleared: offline may have been set by the wrapper, and offlineAfterSignIn
    // would cut the connection again on the retry.
    backend->offline = false;
    backend->offlineAfterSignIn = false;
    ui.Press(OK_BUTTON);
    // One and a half seconds of game time fall within the delay before the reload: the dialog is
    // gone, the waiting background shows, and the scene has not changed yet.
    RunSeconds(1.5);
    EXPECT_EQ(Active(), "Start") << "the reload waits";
    EXPECT_FALSE(Dialog().fullScreenBG->activeSelf());
    EXPECT_TRUE(Dialog().fullBGForWaiting->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return Active() != "Start"; }));
    EXPECT_EQ(Active(), SceneTransitionManager::SCENE_STAGE_SELECT);
    EXPECT_TRUE(LevelRepo().ExistsFile());
    // The next case again expects no local document after its failed start.
    LevelRepo().Delete();
  }
}

TEST_F(StartFixture, AFailureLeavesTheErrorDialogWithoutAButton) {
  // A version that is not made of numbers makes the start fail in a way no other gate covers.
  backend->settings = Settings("one.four");
  Launch();
  EXPECT_EQ(Stopped(), std::make_pair(Msg::Get(MsgConst::E_DEFAULT), std::string()));
  EXPECT_FALSE(Dialog().parentButton->activeSelf());
  // Twice the time checked in the offline test, to show that nothing restarts the sequence by
  // itself.
  RunSeconds(3);
  EXPECT_EQ(Active(), "Start") << "the game stays on it";
  EXPECT_FALSE(LevelRepo().ExistsFile());
}
