// The connectivity watcher in the real loop: quiet while the backend answers, the offline dialog
// once when it stops answering, and "OK" starting over from "Start" with a new back-stack.
#include <gtest/gtest.h>

#include "platform/EngineSetup.h"
#include "platform/backend/FakeBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/DialogLayout.h"
#include "shell/DialogWidget.h"
#include "shell/LocalizationCtl.h"
#include "shell/Msg.h"
#include "shell/MsgConst.h"
#include "shell/NetworkCheckCtl.h"
#include "shell/SceneStackManager.h"

using namespace engine;

namespace {

// The path runs from the dialog's root object down to the button, so it has to match the hierarchy
// that BuildDialogWidget creates.
constexpr const char* OK_BUTTON = "DialogWidget/fullScreenBG/Panel/parentButton/btnYes";
constexpr int FRAMES_PER_SECOND = 60;

// Runs the watcher in a real engine loop against a fake backend whose answers the tests switch.
// Start, Home and Battle get the same objects, including a watcher and dialog of their own, and a
// test begins in Battle.
struct NetworkCheckFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  UiDriver driver{platform, engine};
  FakeBackend backend;

  NetworkCheckFixture() {
    InstallCoreSystems(engine);
    engine.AddSystem<UiSystem>(engine);
    for (const char* name : {"Start", "Home", "Battle"})
      engine.scenes().Register(name, [this](Scene& scene) {
        scene.CreateObject("Localization").AddComponent<LocalizationCtl>();
        DialogWidget& dialog = BuildDialogWidget(scene);
        auto& check = scene.CreateObject("NetworkCheck").AddComponent<NetworkCheckCtl>();
        check.dialogWidget = &dialog;
        check.backend = &backend;
      });
    // The scene stack is process-wide, so it is reset before and after a test to keep one test's
    // history out of the next.
    SceneStackManager::Reset();
    SceneStackManager::Instance().LoadSceneAsync("Home", true);
    // Loading is asynchronous and needs frames to finish, so six are run before the next load is
    // requested.
    RunSeconds(0.1);
    SceneStackManager::Instance().LoadSceneAsync("Battle", false);
    RunSeconds(0.1);
  }
  ~NetworkCheckFixture() override { SceneStackManager::Reset(); }

  void RunSeconds(double seconds) {
    // A fraction of a frame counts as a whole one.
    for (int i = 0; i < seconds * FRAMES_PER_SECOND; ++i)
      engine.RunFrame();
  }
  // Looks up the active scene on each call, and the helpers below go through it, because a scene
  // change brings new objects.
  Scene& Active() { return engine.scenes().activeScene(); }
  NetworkCheckCtl& Check() { return *Active().Get("NetworkCheck").GetComponent<NetworkCheckCtl>(); }
  DialogWidget& Dialog() { return *Active().Get("DialogWidget").GetComponent<DialogWidget>(); }
  bool DialogShown() { return Dialog().fullScreenBG->activeInHierarchy(); }
};

}  // namespace

TEST_F(NetworkCheckFixture, LosingTheBackendOpensTheOfflineDialogOnceAndOkStartsOver) {
  ASSERT_EQ(Active().name(), "Battle");
  RunSeconds(3);
  EXPECT_FALSE(DialogShown()) << "online: no dialog";
  EXPECT_GE(backend.probes, 3);

  backend.offline = true;
  // Longer than the interval between probes, so at least one probe meets the offline backend.
  RunSeconds(1.5);
  ASSERT_TRUE(DialogShown());
  EXPECT_EQ(Dialog().Description->text(), Msg::Get(MsgConst::E_OFFLINE));
  EXPECT_EQ(Dialog().yesTxt->text(), "OK");
  EXPECT_FALSE(Dialog().btnNo->gameObject().activeSelf());

  // The connection comes back and drops again below. An unchanged count shows that neither event
  // wakes the watcher.
  int probesAtDialog = backend.probes;
  backend.offline = false;
  RunSeconds(1);
  backend.offline = true;
  RunSeconds(3);
  EXPECT_EQ(backend.probes, probesAtDialog) << "the watcher stops after its dialog";
  EXPECT_EQ(Active().name(), "Battle") << "the game waits behind the dialog";

  driver.Press(OK_BUTTON);
  RunSeconds(0.5);
  EXPECT_EQ(Active().name(), "Start");
  // Home and Battle were loaded earlier, and starting over must leave no way back to them.
  EXPECT_TRUE(SceneStackManager::Instance().stack().empty());
  RunSeconds(1.5);
  EXPECT_TRUE(DialogShown()) << "still offline: the new scene's watcher tells again";
}

TEST_F(NetworkCheckFixture, IsOnlineFollowsTheBackendsAnswer) {
  EXPECT_TRUE(NetworkCheckCtl::IsOnlineAsync(backend).Result());
  backend.offline = true;
  EXPECT_FALSE(NetworkCheckCtl::IsOnlineAsync(backend).Result());

  // Returns a task that already holds an exception, so the failure appears when the result is
  // awaited. It has to come out as false and not escape to the caller.
  struct ThrowingProbe : FakeBackend {
    Task<bool> IsReachableAsync() override {
      return Task<bool>::FromException(
          std::make_exception_ptr(BackendError(BackendError::Code::Internal, "probe broke")));
    }
  } broken;
  EXPECT_FALSE(NetworkCheckCtl::IsOnlineAsync(broken).Result()) << "a failed probe is offline";
}
