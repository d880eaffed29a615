// The stage battle scene in the real loop, headless: it prepares a shipped stage behind the
// cover and becomes ready; a broken preparation shows the error dialog instead; an ended battle
// stays ended; the next battle starts afresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "battle/StateObserver.h"
#include "battle/carrier/BulletCtl.h"
#include "battle/catapult/CtpMagazine.h"
#include "battle/field/CarrierFollow.h"
#include "battle/field/DragCamera.h"
#include "battle/field/FieldInitializer.h"
#include "battle/field/Zoom.h"
#include "battle/result/BattleResultDialogCtl.h"
#include "battle/scene/BattleFieldLayout.h"
#include "battle/scene/BattleHud.h"
#include "battle/scene/BattleOptions.h"
#include "battle/scene/BattleScene.h"
#include "battle/scene/GameCtl.h"
#include "battle/scene/PreAssetLoader.h"
#include "battle/spawn/SpawnItemModel.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/stage/EnemyStageGenerator.h"
#include "battle/templates/BattleTemplates.h"
#include "gamedata/MetaDto.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/Backend.h"
#include "platform/EngineSetup.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/backend/FakeBackend.h"
#include "platform/core/Assets.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/DialogWidget.h"
#include "shell/GameScenes.h"
#include "shell/LayerName.h"
#include "shell/LocalizationTestPrefs.h"
#include "shell/Msg.h"
#include "shell/MsgConst.h"
#include "shell/NetworkCheckCtl.h"
#include "shell/SceneStackManager.h"
#include "shell/SettingLangUtil.h"
#include "storage/entity/CraftEntity.h"
#include "storage/repo/ClearDataDictRepo.h"
#include "storage/repo/EnemyCraftRepo.h"

using namespace engine;

namespace {

constexpr int kOpenFrames = 90;  // the preparation and the 0.5 s uncover

// Until every unit kind has its template: a body that only shows.
void RegisterMissingUnits(Assets& assets) {
  // Fills only the gaps: a kind that already has a template keeps it. The body gets a collider and
  // a plain sprite, while the soul becomes an empty object, which is enough to be created.
  for (const auto& meta : AllyMeta::Instance().MetaDto()->UnitMetaUtil.All()) {
    if (!assets.IsRegistered(meta->PrefabPath()))
      assets.RegisterTemplate(meta->PrefabPath(), [](GameObject& root) {
        root.AddComponent<BoxCollider2D>().SetSize({0.5f, 1.0f});
        root.AddComponent<SpriteRenderer>(std::make_shared<const Sprite>(
            Sprite::Filled("unit", 16, 32, Sprite::Pack(200, 60, 60))));
      });
    if (!assets.IsRegistered(meta->SoulPrefabPath()))
      assets.RegisterTemplate(meta->SoulPrefabPath(), [](GameObject&) {});
  }
}

// Climbs to the root and joins the names with slashes, for example "Canvas/Panel/Button", the form
// in which UiDriver and Scene::Get take an object.
std::string PathOf(const GameObject& object) {
  return object.parent() ? PathOf(*object.parent()) + "/" + object.name() : object.name();
}

// Gives each test its own headless engine, data directory and battle options. The engine uses the
// platform and the driver uses both, so the members must stay in this order. The process id in the
// directory name keeps test processes running side by side apart.
struct BattleSceneFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  UiDriver ui{platform, engine};
  std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("siege-battle-" + std::to_string(::getpid()));

  BattleSceneFixture() {
    TempPrefs();
    // Process ids come round again, so a directory left behind by an aborted run is cleared before
    // use.
    std::filesystem::remove_all(dataDir);
    Files::SetDataDir(dataDir);
    InstallAppSystems(engine);
    SceneStackManager::Reset();
    RegisterGameScenes(engine.scenes());
    Assets& assets = engine.GetSystem<Assets>();
    RegisterBattleTemplates(assets);
    // Has to follow RegisterBattleTemplates, because it looks at what is registered already and
    // adds only the rest.
    RegisterMissingUnits(assets);
    BattleOptions::Reset();
    BattleOptions& options = BattleOptions::Current();
    options.stage = StagePrefsDto{1, 1};
    // The second number of each pair is the quantity, so the default army has 3 + 2 = 5 units.
    options.production = UnitProductionDictEntity{{AbsUnitMeta::ID_BARBARIAN, {1, 3}},
                                                  {AbsUnitMeta::ID_GIANT, {3, 2}}};
    // By default a victory is not written to the clear records; the tests about saving and paying
    // switch this on themselves.
    options.saveResult = false;
  }
  ~BattleSceneFixture() override {
    // The backend, options, scene stack and state observer outlive the fixture, so each is put
    // back for the next test. The data directory goes last, once the backend that may keep files
    // in it has been released here.
    SetCurrentBackend(nullptr);
    BattleOptions::Reset();
    SceneStackManager::Reset();
    StateObserver::Reset();
    Files::ResetDataDir();
    std::filesystem::remove_all(dataDir);
  }

  // The default number of frames carries the scene past its preparation; a test that wants to see
  // it still covered passes 1. Calling it again replaces the battle, so references into the
  // earlier scene must not be used afterwards.
  Scene& Open(int frames = kOpenFrames) {
    Scene& scene = engine.scenes().LoadScene(BattleScene::SCENE_NAME);
    Frames(frames);
    return scene;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame();
  }
  // A signed-in player with a user document on an embedded backend of the test's own.
  void SignedInPlayer() {
    auto backend = std::make_shared<EmbeddedBackend>(dataDir / "backend");
    SetCurrentBackend(backend);
    ::backend::Write user;
    user.kind = ::backend::WriteKind::Merge;
    user.collection = "users";
    // The user document carries the id returned by the sign-in, so the sign-in has to be finished
    // before the write can be built.
    user.id = Await(backend->SignInAnonymouslyAsync());
    user.fields = {{"gold", std::int64_t{0}}};
    // Waiting for the commit makes sure the document exists before the battle opens, and a failed
    // commit throws here and not in a later check.
    Await(backend->CommitAsync({user}));
  }
  // Frames until `done` (the backend answers from its own thread), ten seconds at most.
  void RunUntil(const std::function<bool()>& done) {
    // Running out of time is not reported: the loop just ends. Callers therefore check their
    // condition again afterwards.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.RunFrame();
      // The short pause gives the backend's thread time to answer, so that frames do not race far
      // ahead of it.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  template <class T>
  T Await(Task<T> task) {
    RunUntil([&] { return task.IsCompleted(); });
    return task.Result();
  }

  // This and the helpers below look their object up on each call, so they follow the scene that is
  // active now, also after a second Open.
  Scene& scene() { return engine.scenes().activeScene(); }
  StateObserver& state() { return StateObserver::Instance(); }
  EnemyStageGenerator& generator() {
    return *scene().Get("EnemyStageGenerator").GetComponent<EnemyStageGenerator>();
  }
  DialogWidget& errorDialog() { return *scene().Get("ErrorDialog").GetComponent<DialogWidget>(); }
  bool ErrorShown() { return errorDialog().fullScreenBG->activeInHierarchy(); }
  std::string TimeText() {
    return scene().Get("BattleCanvas/TimePanel/TxtBattleTime").GetComponent<Text>()->text();
  }
  GameObject* EnemyCrystal() { return state().FieldInitializer()->Crystal(); }
  DragCamera& drag() {
    return *scene().Get("BattleCanvas/InputSurface").GetComponent<DragCamera>();
  }
};

}  // namespace

TEST_F(BattleSceneFixture, PreparesAShippedStageBehindTheCoverAndBecomesReady) {
  // A single frame is too short for the preparation, so the battle is caught while it is still
  // covered.
  Scene& battle = Open(1);
  EXPECT_FALSE(state().IsReady().Value()) << "covered while preparing";
  Frames(kOpenFrames);
  ASSERT_FALSE(ErrorShown());
  ASSERT_TRUE(state().IsReady().Value());
  EXPECT_FALSE(state().IsBattleEnd().Value());

  // The expected number of blocks comes from the shipped stage data itself, so changing the stage
  // does not break this check.
  const CraftEntity craft = *EnemyCraftRepo(1, 1).Load();
  EXPECT_EQ(generator().BlockList().size(), craft.CraftItems.size());
  ASSERT_EQ(generator().MiniCrystalList().size(), 2u);
  ASSERT_NE(EnemyCrystal(), nullptr);
  EXPECT_FLOAT_EQ(EnemyCrystal()->transform().position().x, -15.0f);
  EXPECT_FLOAT_EQ(battle.Get("ctp").transform().position().x, FieldInitializer::OFFENCE_WALL_POS_X);
  EXPECT_FLOAT_EQ(Camera::main()->gameObject().transform().position().x, -0.5f);
  auto* drag = battle.Get("BattleCanvas/InputSurface").GetComponent<DragCamera>();
  // The limits of the camera's way belong to the prepared field and let the player drag from the
  // fortress to the catapult.
  EXPECT_EQ(drag->MinX, -18.5f);
  EXPECT_EQ(drag->MaxX, 9.5f);

  std::shared_ptr<SpawnPanelModel> panel = state().SpawnPanelModel();
  ASSERT_EQ(panel->Items().size(), 2u) << "the given production";
  EXPECT_EQ(panel->UnitRemainingCount(), 5);
  EXPECT_EQ(battle.Get("BattleCanvas/SpawnPanel/Content").children().size(), 2u);
  EXPECT_NE(TimeText(), "") << "the judge runs and shows the clock";
  // The clock already runs, but no outcome has been recorded, so being ready does not by itself
  // end a battle.
  EXPECT_FALSE(BattleOutcome::Last().IsFinished);
}

// Read from the physics settings of the prepared field. One side's units, blockers and carriers
// pass through each other; the floor, the walls and everything of the other side is felt; thrown
// weapons fly through the field's bounds and meet only the other side.
TEST_F(BattleSceneFixture, TheFieldsLayersTouchAsTheBattleNeeds) {
  Open();
  ASSERT_TRUE(state().IsReady().Value());
  const int layers[] = {LayerName::Default,       LayerName::WallBottom,   LayerName::Ally,
                        LayerName::AllyBlocker,   LayerName::AllyFacility, LayerName::AllyBullet,
                        LayerName::AllyWeapon,    LayerName::Enemy,        LayerName::EnemyBlocker,
                        LayerName::EnemyFacility, LayerName::EnemyBullet,  LayerName::EnemyWeapon};
  // Rows and columns in the order above: Default, WallBottom, then ally and enemy units,
  // blockers, facilities, carriers and weapons.
  const char* expected[] = {
      "11 1111 0 1111 0",  //
      "11 1111 0 1111 0",  //
      "11 0000 0 1111 1",  // ally units
      "11 0000 0 1111 1",  // ally blockers
      "11 0010 0 1111 1",  // ally facilities: pieces rest on each other
      "11 0000 0 1111 1",  // ally carriers
      "00 0000 0 1111 0",  // ally weapons
      "11 1111 1 0000 0",  // enemy units
      "11 1111 1 0000 0",  // enemy blockers
      "11 1111 1 0010 0",  // enemy facilities
      "11 1111 1 0000 0",  // enemy carriers
      "00 1111 0 0000 0",  // enemy weapons
  };
  PhysicsWorld& world = PhysicsWorld::Get();
  // Goes through all 12 × 12 pairs, which means each pair of different layers is asked in both
  // orders and a one-sided setting would show.
  for (std::size_t row = 0; row < std::size(layers); ++row) {
    std::string cells = expected[row];
    // The spaces only group the columns for the reader. Without them a row has twelve characters,
    // one per layer; for ally facilities the character at index 4 is '1', so they collide with
    // each other.
    std::erase(cells, ' ');
    for (std::size_t col = 0; col < std::size(layers); ++col)
      EXPECT_EQ(world.GetLayerCollision(layers[row], layers[col]), cells[col] == '1')
          << "layers " << layers[row] << " and " << layers[col];
  }
}

TEST_F(BattleSceneFixture, APressOnTheFieldLaunchesTheSelectedKindAndAHoldLaunchesItFlying) {
  Open();
  auto* magazine = scene().Get("ctp").GetComponent<CtpMagazine>();
  // A press before the magazine is filled could launch nothing, so the test waits for it, 300
  // frames at most, and then insists on it.
  for (int i = 0; i < 300 && !magazine->IsFilled(); ++i)
    engine.RunFrame();
  ASSERT_TRUE(magazine->IsFilled());
  std::shared_ptr<SpawnItemModel> barbarians = state().SpawnPanelModel()->Items()[0];
  ASSERT_EQ(barbarians->Quantity().Value(), 3);

  // The two presses differ only in their length: a tap must give a carrier along the ground, a
  // hold of 0.8 s one that flies.
  const struct {
    const char* name;
    double hold;
    bool ground;
  } presses[] = {{"tap", 0.0, true}, {"hold", 0.8, false}};
  int launched = 0;
  for (const auto& press : presses) {
    SCOPED_TRACE(press.name);
    if (press.hold > 0)
      ui.PressAndHold("BattleCanvas/InputSurface", press.hold);
    else
      ui.Press("BattleCanvas/InputSurface");
    Frames(2);
    ++launched;
    // The panel's quantity and the launcher's own stock are separate counts that have to fall
    // together: both are 2 after the tap and 1 after the hold.
    EXPECT_EQ(barbarians->Quantity().Value(), 3 - launched);
    EXPECT_EQ(magazine->Launcher().Remaining(AbsUnitMeta::ID_BARBARIAN), 3u - launched);
    // Carriers are roots of the scene. One that is inactive or has released its load is skipped,
    // so what is found is the carrier just launched.
    BulletCtl* carrier = nullptr;
    for (GameObject* o : scene().roots())
      if (auto* ctl = o->GetComponent<BulletCtl>(); ctl && o->activeSelf() && !ctl->isReleased())
        carrier = ctl;
    ASSERT_NE(carrier, nullptr) << "a carrier is in flight";
    EXPECT_EQ(carrier->isGround, press.ground);
    EXPECT_TRUE(state().IsFirstSpawned().Value());
    // Besides the landing, this keeps the passes apart: a carrier still in flight from the tap
    // could be taken for the one launched by the hold.
    Frames(240);  // it lands
  }
  EXPECT_FALSE(state().IsBattleEnd().Value());
}

TEST_F(BattleSceneFixture, ABrokenPreparationShowsTheErrorDialogAndNeverGetsReady) {
  CraftEntity oneMiniCrystal;
  // One crystal only, where the shipped stage above has two; the preparation must refuse this.
  oneMiniCrystal.MiniCrystals = {{4.0f, -3.0f, 0.0f}};
  CraftEntity unknownBlock;
  unknownBlock.CraftItems = {{999, {3.0f, -2.5f, 0.0f}}};
  const struct {
    const char* name;
    CraftEntity craft;
  } cases[] = {{"one mini crystal", oneMiniCrystal}, {"unknown block id", unknownBlock}};
  // With no units a single judgement would end the battle at once.
  BattleOptions::Current().production = UnitProductionDictEntity{};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A given craft takes the place of the stage's own, which is how the broken field gets into
    // the preparation.
    BattleOptions::Current().craft = c.craft;
    Open();
    EXPECT_TRUE(ErrorShown());
    // Two more seconds give a judge that was wrongly started the time to show itself; with an
    // empty army it would declare the battle lost.
    Frames(120);
    EXPECT_FALSE(state().IsReady().Value());
    EXPECT_FALSE(state().IsBattleEnd().Value()) << "the judge never ran";
    EXPECT_FALSE(BattleOutcome::Last().IsFinished);
  }

  // The dialog still shown belongs to the last case. Its button is pressed by its full path, and
  // the frames after it cover the change of scene.
  ui.Press(PathOf(errorDialog().btnYes->gameObject()));
  Frames(90);
  EXPECT_EQ(scene().name(), "StageSelect") << "OK leaves the battle (no home scene yet)";
}

TEST_F(BattleSceneFixture, AnEndedBattleStaysEndedAndTheNextBattleStartsAfresh) {
  Open();
  ASSERT_TRUE(state().IsReady().Value());
  // The mini crystal goes first and no frame runs before the main one follows, so both are gone
  // when the battle is next judged. The fortress crystal gives one star and the mini crystal
  // another, 1 + 1 = 2.
  GameObject* miniCrystal = generator().MiniCrystalList()[0];
  scene().Destroy(*miniCrystal);
  scene().Destroy(*EnemyCrystal());
  Frames(30);
  ASSERT_TRUE(state().IsBattleEnd().Value());
  EXPECT_TRUE(BattleOutcome::Last().IsWin);
  EXPECT_EQ(BattleOutcome::Last().Star, 2);
  const std::string endTime = TimeText();

  // If judging went on, the second mini crystal would raise the result to three stars. The 200
  // frames give it the time to do so.
  scene().Destroy(*generator().MiniCrystalList()[1]);
  Frames(200);
  EXPECT_EQ(BattleOutcome::Last().Star, 2) << "nothing is judged after the end";
  EXPECT_EQ(TimeText(), endTime) << "the clock stopped";
  EXPECT_FALSE(ErrorShown());
  EXPECT_TRUE(ClearDataDictRepo().LoadRecord().empty()) << "a simulation saves nothing";

  // The outcome and the state observer are shared beyond one scene. A single frame into the new
  // battle they must already be reset, before its preparation has finished.
  Open(1);
  EXPECT_FALSE(state().IsReady().Value());
  EXPECT_FALSE(state().IsBattleEnd().Value());
  EXPECT_FALSE(BattleOutcome::Last().IsFinished);
  Frames(kOpenFrames);
  EXPECT_TRUE(state().IsReady().Value());
  EXPECT_FALSE(state().IsBattleEnd().Value());
}

TEST_F(BattleSceneFixture, AStageVictoryIsKeptInTheClearRecordsOfThatStageAndPaid) {
  // The user and the gold document must exist before the battle opens, since the victory pays its
  // gold into them.
  SignedInPlayer();
  BattleOptions::Current().saveResult = true;
  BattleOptions::Current().stage = StagePrefsDto{1, 2};
  Open();
  ASSERT_TRUE(state().IsReady().Value());
  // Both mini crystals are left standing, so this win is worth a single star.
  scene().Destroy(*EnemyCrystal());
  Frames(60);
  ASSERT_TRUE(state().IsBattleEnd().Value());
  EXPECT_TRUE(BattleOutcome::Last().IsWin);
  auto* dialog = scene().Get("BattleResultDialog").GetComponent<BattleResultDialogCtl>();
  // The answer to the payment arrives from another thread after an unknown number of frames. The
  // way home opens once the result is saved, so that is the sign to wait for.
  RunUntil([dialog] { return dialog->btnBackToHome->interactable(); });
  const ClearDataDict records = ClearDataDictRepo().LoadRecord();
  // Must hold before the next line, because at() throws for a missing key.
  ASSERT_EQ(records.count("1_2"), 1u);
  EXPECT_EQ(records.at("1_2").Star, 1);
  EXPECT_FALSE(ErrorShown());
  EXPECT_TRUE(dialog->btnBackToHome->interactable()) << "the gold is paid";
}

TEST_F(BattleSceneFixture, WithoutUnitsTheBattleIsLostOnTheFirstJudgedTick) {
  // With an empty production no unit is left to fight with, so the first judgement after the
  // uncovering already finds the battle lost.
  BattleOptions::Current().production = UnitProductionDictEntity{};
  Open();
  EXPECT_TRUE(state().IsBattleEnd().Value());
  EXPECT_TRUE(BattleOutcome::Last().IsFinished);
  EXPECT_FALSE(BattleOutcome::Last().IsWin);
}

TEST_F(BattleSceneFixture, TheWarmUpLoadsFillTheCache) {
  Assets& assets = engine.GetSystem<Assets>();
  // Nothing may be loaded beforehand, or the same question at the end would prove nothing about
  // the loads.
  for (const std::string& address : PreAssetLoader::Addresses())
    EXPECT_FALSE(assets.IsLoaded(address)) << address;
  std::vector<Task<void>> loads = PreAssetLoader::GetTasks();
  ASSERT_EQ(loads.size(), PreAssetLoader::Addresses().size());
  // The tasks are moved into the combined one and the vector must not be read afterwards, which is
  // why its size is checked above.
  Task<void> all = WhenAll(std::move(loads));
  Frames(3);
  ASSERT_TRUE(all.IsCompleted());
  // A failed load is also a completed one. Result brings its error to light here.
  all.Result();
  for (const std::string& address : PreAssetLoader::Addresses())
    EXPECT_TRUE(assets.IsLoaded(address)) << address << " is served from the cache from now on";
}

// The offline message, then a victory whose gold cannot be paid: the first message stays, in the
// chosen language.
TEST_F(BattleSceneFixture, ALostBackendShowsOneMessageAtATimeInTheChosenLanguage) {
  // Both passes share one data directory. Stage 1_2 is cleared by the first, so the second needs
  // another stage for its gold to be due.
  const struct {
    const char* what;
    int lang;
    StagePrefsDto stage;  // cleared for the first time, so its gold is due
    const char* message;
  } cases[] = {
      {"English",
       SettingLangUtil::LANG_ENGLISH,
       {1, 2},
       "The connection to the server was lost.\nThe game will restart."},
      {"Japanese",
       SettingLangUtil::LANG_JAPANESE,
       {1, 3},
       "サーバーとの接続が切れました。\nゲームを再起動します。"},
  };
  BattleOptions::Current().saveResult = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The language has to be stored before the scene opens, so that the battle starts with it.
    SettingLangUtil::Save(c.lang);
    BattleOptions::Current().stage = c.stage;
    auto backend = std::make_shared<FakeBackend>();
    SetCurrentBackend(backend);
    Open();
    ASSERT_TRUE(state().IsReady().Value());
    EXPECT_FALSE(ErrorShown());
    // The backend goes offline only after the battle has become ready, so the message comes from
    // the running battle and not from a broken preparation.
    backend->offline = true;
    Frames(90);
    ASSERT_TRUE(ErrorShown());
    EXPECT_EQ(errorDialog().Description->text(), c.message);
    EXPECT_FALSE(state().IsBattleEnd().Value()) << "the battle waits behind the dialog";

    // The battle is won behind the open dialog. The clear is still recorded, while the payment
    // fails against the offline backend and must not put its own message over the first.
    scene().Destroy(*EnemyCrystal());
    Frames(90);
    ASSERT_TRUE(state().IsBattleEnd().Value());
    EXPECT_TRUE(ClearDataDictRepo().LoadRecord().contains(c.stage.GetClearDataKeyName()));
    EXPECT_EQ(errorDialog().Description->text(), c.message)
        << "the failed payment does not replace the message on screen";
  }
  // The chosen language lives in the prefs, so it is removed here to give later tests the default
  // again.
  TempPrefs().DeleteKey(SettingLangUtil::KEY_LANG);
}

TEST_F(BattleSceneFixture, PressesOnAnyPanelOfTheHudLaunchNothing) {
  Open();
  auto* magazine = scene().Get("ctp").GetComponent<CtpMagazine>();
  // An unfilled magazine would launch nothing wherever the press landed, and the test would pass
  // without showing anything.
  RunUntil([magazine] { return magazine->IsFilled(); });
  std::shared_ptr<SpawnItemModel> selected = state().SpawnPanelModel()->Items()[0];
  const int quantity = selected->Quantity().Value();
  for (const char* panel : {"BattleCanvas/TimePanel", "BattleCanvas/CrystalPanel",
                            "BattleCanvas/CrystalPanel/MainCrystal/Bar", "BattleCanvas/SpawnPanel",
                            "CtpSliderCanvas/SliderStrip"}) {
    SCOPED_TRACE(panel);
    ui.PressAndHold(panel, 0.3);
    Frames(2);
    EXPECT_EQ(selected->Quantity().Value(), quantity);
    // Checked next to the quantity, so a press that starts a launch without using up a unit would
    // show as well.
    EXPECT_FALSE(state().IsFirstSpawned().Value());
  }
  // The counter-check: the same magazine and the same selection do launch from the field, so it
  // was the panels that held the presses back.
  ui.Press("BattleCanvas/InputSurface");
  Frames(2);
  EXPECT_EQ(selected->Quantity().Value(), quantity - 1) << "the field itself still launches";
}

TEST_F(BattleSceneFixture, AtEveryZoomTheViewStaysOnTheBackdropAndTheCatapultClearOfTheSlider) {
  Open();
  Camera& camera = *Camera::main();
  auto& zoom = *camera.gameObject().GetComponent<Zoom>();
  const Rect backdrop =
      scene().Get("Backgrounds/Background").GetComponent<SpriteRenderer>()->bounds();
  const Rect floor =
      scene().Get("Backgrounds/walls/wall_bottom").GetComponent<SpriteRenderer>()->bounds();
  // Measured once for all zooms, because only the camera moves in this test and the catapult stays
  // where it is.
  const Rect body = scene().Get("ctp/Body").GetComponent<SpriteRenderer>()->bounds();
  // The floor's height as a share of the view, 0 at the lower edge and 1 at the upper one. With a
  // size of 5 and the floor 1 unit above the lower edge it would be 1 / 10 = 0.1. This share must
  // be the same at every zoom.
  const float floorOnScreen =
      (BattleFieldLayout::FLOOR_Y - (BattleFieldLayout::CAMERA_Y - camera.orthographicSize())) /
      (2 * camera.orthographicSize());
  const struct {
    const char* what;
    float pinch;  // pixels, from the default size
  } zooms[] = {{"fully out", -1e6f}, {"default", 0.0f}, {"fully in", 1e6f}};
  for (const auto& z : zooms) {
    SCOPED_TRACE(z.what);
    // A pinch starts from the current size, so the default is restored first. The huge pinches go
    // far beyond the range and rely on the zoom to stop at its limits.
    camera.SetOrthographicSize(BattleFieldLayout::ORTHOGRAPHIC_SIZE);
    zoom.ApplyPinch(z.pinch);
    Frames(1);
    // The pan is likewise far longer than the field, so the camera ends at its limit on either
    // side.
    for (float pan : {1e5f, -1e5f}) {  // to the left end, then the right end
      drag().Pan({pan, 0.0f});
      Frames(1);
      const Vector3 at = camera.gameObject().transform().position();
      const float size = camera.orthographicSize();
      const float half = camera.aspect() * size;
      // Turns the strip's width from pixels into world units: the view is 2 * size units high over
      // pixelHeight pixels. A strip of 100 pixels on a view of 10 units and 1000 pixels would
      // cover 1 unit.
      const float strip = BattleHud::SLIDER_STRIP_WIDTH * 2 * size / camera.pixelHeight();
      SCOPED_TRACE(at.x);
      EXPECT_GE(at.x - half, backdrop.x);
      EXPECT_LE(at.x + half, backdrop.xMax());
      EXPECT_LE(at.y + size, backdrop.yMax()) << "no strip above the hills";
      EXPECT_GE(at.y - size, floor.y) << "nor below the ground";
      EXPECT_NEAR((BattleFieldLayout::FLOOR_Y - (at.y - size)) / (2 * size), floorOnScreen, 1e-4f)
          << "the ground keeps its height on the screen, above the spawn panel";
      // Only the right end of the camera's way has to keep the catapult clear of the slider, which
      // lies along the right edge of the view.
      if (pan < 0) {
        EXPECT_LT(body.xMax(), at.x + half - strip) << "the catapult is left of the slider";
      }
    }
  }

  // Zooming in on the start view keeps the catapult left of the slider's strip.
  camera.SetOrthographicSize(BattleFieldLayout::ORTHOGRAPHIC_SIZE);
  drag().MoveTo(-FieldInitializer::CAMERA_OFFSET_X);
  Frames(1);
  // The order matters: the camera stands at the start view first, and only then does the pinch
  // narrow the view around it. The zoom must move the camera if the catapult would otherwise slip
  // under the strip.
  zoom.ApplyPinch(1e6f);
  Frames(1);
  const float half = camera.aspect() * camera.orthographicSize();
  const float strip =
      BattleHud::SLIDER_STRIP_WIDTH * 2 * camera.orthographicSize() / camera.pixelHeight();
  // The catapult may touch the strip exactly, so a small tolerance allows for rounding.
  EXPECT_LE(body.xMax(), camera.gameObject().transform().position().x + half - strip + 1e-4f);
}

TEST_F(BattleSceneFixture, TheOpeningPansFromTheFortressToTheStartViewAndAPressSkipsIt) {
  BattleOptions::Current().guideCamera = true;
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "watched");
    Open();
    ASSERT_TRUE(state().IsReady().Value()) << "ready when the cover lifts, pan or no pan";
    Camera& camera = *Camera::main();
    const auto cameraX = [&camera] { return camera.gameObject().transform().position().x; };
    // Half the width of the view in world units. The camera's x minus this is the left edge, which
    // must lie beyond the enemy crystal for the fortress to be in view.
    const float half = camera.aspect() * camera.orthographicSize();
    GameObject& overlay = scene().Get("OpeningCanvas/Overlay");
    ASSERT_TRUE(overlay.activeSelf());
    EXPECT_LT(cameraX() - half, EnemyCrystal()->transform().position().x) << "on the fortress";
    EXPECT_NE(TimeText(), "") << "the clock runs meanwhile";
    // Taken before the press, so that a unit lost to skipping the opening would show.
    const int quantity = state().SpawnPanelModel()->Items()[0]->Quantity().Value();
    if (skip) {
      ui.Press("BattleCanvas/InputSurface");
      Frames(2);
      EXPECT_EQ(state().SpawnPanelModel()->Items()[0]->Quantity().Value(), quantity)
          << "the press that skips launches nothing";
    } else {
      float previous = cameraX();
      // At most four seconds; a pan that takes longer leaves the overlay active and fails the
      // check below.
      for (int i = 0; i < 60 * 4 && overlay.activeSelf(); ++i) {
        Frames(1);
        // The catapult lies to the right, so x may only grow. The small tolerance allows for
        // rounding from frame to frame.
        EXPECT_GE(cameraX(), previous - 1e-4f) << "one way, toward the catapult";
        previous = cameraX();
      }
    }
    EXPECT_FALSE(overlay.activeSelf());
    // Watched or skipped, the opening must end in the same place.
    EXPECT_FLOAT_EQ(cameraX(), -FieldInitializer::CAMERA_OFFSET_X) << "the start view";
  }
}

TEST_F(BattleSceneFixture, TheCameraKeepsTheFlyingCarrierInViewUntilThePlayerDrags) {
  BattleOptions::Current().guideCamera = true;
  Open();
  // Skips the opening, whose overlay would otherwise take the press meant for the field.
  ui.Press("OpeningCanvas/Overlay");
  auto* magazine = scene().Get("ctp").GetComponent<CtpMagazine>();
  RunUntil([magazine] { return magazine->IsFilled(); });
  Camera& camera = *Camera::main();
  // Searched anew at each call and null once the carrier has landed. The object may be gone after
  // a frame, so its pointer is not kept.
  const auto flying = [this]() -> GameObject* {
    for (GameObject* o : scene().roots())
      if (auto* ctl = o->GetComponent<BulletCtl>(); ctl && o->activeSelf() && !ctl->isReleased())
        return o;
    return nullptr;
  };
  // Zoomed in, so that the shot leaves the middle of the view early in its flight.
  camera.gameObject().GetComponent<Zoom>()->ApplyPinch(1e6f);
  Frames(1);
  const Vector2 centre = ui.CenterOf("BattleCanvas/InputSurface");
  const Vector2 farLeft{centre.x - 450.0f, centre.y + 60.0f};  // below the crystal panel
  for (bool dragged : {false, true}) {
    SCOPED_TRACE(dragged ? "dragged" : "followed");
    // Both passes start from the start view, because the first may have moved the camera and the
    // second has to measure from the same place.
    drag().MoveTo(-FieldInitializer::CAMERA_OFFSET_X);
    const float home = camera.gameObject().transform().position().x;
    ui.Click(farLeft);
    Frames(2);
    ASSERT_NE(flying(), nullptr) << state().SpawnPanelModel()->Items()[0]->Quantity().Value()
                                 << " overlay "
                                 << scene().Get("OpeningCanvas/Overlay").activeSelf();
    // Dragging during the flight takes the camera over from the follower. In the other pass
    // draggedTo is simply where the camera stands now.
    if (dragged)
      ui.Drag("BattleCanvas/InputSurface", {-50.0f, 0.0f}, 3);
    const float draggedTo = camera.gameObject().transform().position().x;
    float lowest = draggedTo;
    // Ends with the landing, or after 600 frames if the carrier does not come down.
    for (int i = 0; i < 600 && flying(); ++i) {
      const float x = flying()->transform().position().x;
      const float cam = camera.gameObject().transform().position().x;
      const float half = camera.aspect() * camera.orthographicSize();
      lowest = std::min(lowest, cam);
      if (!dragged) {
        // On the left the carrier must keep the follower's margin from the edge, with half a unit
        // of slack. If half were 8 and the margin 0.25, it could be at most 8 × 0.75 + 0.5 = 6.5
        // units left of the centre. On the right the plain edge of the view is enough.
        ASSERT_TRUE(x >= cam - half * (1 - CarrierFollow::EDGE_MARGIN) - 0.5f && x <= cam + half)
            << "well in view at frame " << i;
      } else {
        ASSERT_FLOAT_EQ(cam, draggedTo) << "the camera stays where the player put it";
      }
      Frames(1);
    }
    // Two more seconds for the way back. After a drag the same time must pass without the camera
    // returning.
    Frames(120);
    const float after = camera.gameObject().transform().position().x;
    if (!dragged) {
      // Without this check a shot that never left the first view would pass, although the camera
      // had not followed at all.
      EXPECT_LT(lowest, home - 1.0f) << "the camera went with the carrier";
      EXPECT_FLOAT_EQ(after, home) << "and came back to the catapult after the landing";
    } else {
      EXPECT_FLOAT_EQ(after, draggedTo);
    }
  }
}
