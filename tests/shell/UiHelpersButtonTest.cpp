// The press-and-hold button (LongPressButton) and the battle's inspector button
// (BtnInspectorCtl), pressed through the UI system.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "UiHelpersTest.h"
#include "battle/StateObserver.h"
#include "platform/core/Disposable.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "shell/BtnInspectorCtl.h"
#include "shell/LongPressButton.h"

using namespace engine;

namespace {

// Plays scheduled presses on buttons in the middle of the canvas and checks which events come out,
// and when. LongPressButtonTest logs the ticks and releases of a LongPressButton with their time
// since the press, and Hold turns seconds into frame numbers, so input, scripted actions and
// expected times share one zero. The last two tests use ButtonHelpers alone, for an object without
// a Button and for clicks on BtnInspectorCtl.
constexpr Vector2 kCentre{640.0f, 360.0f};

struct ButtonHelpers : UiHelpersFixture {
  // Anchored at the centre, so a pointer at kCentre hits it. The Button is there before a test
  // adds its own component, which LongPressButton insists on.
  GameObject& MakeButton(const std::string& name) {
    return scene().Instantiate(
        [](GameObject& o) {
          o.AddComponent<RectTransform>().SetAnchorsPoint({0.5f, 0.5f}, {160.0f, 80.0f});
          o.AddComponent<Image>();
          o.AddComponent<Button>();
        },
        name, &canvas);
  }
};

// 1/60 s frames: frame 1 + 60·t is t seconds after a press in frame 1.
constexpr std::int64_t AfterPress(double seconds) {
  // Adding 0.5 rounds to the nearest frame, so a product that lands just below a whole number
  // isn't cut down: 1.15 s is 69 frames, hence frame 70.
  return 1 + static_cast<std::int64_t>(seconds * 60.0 + 0.5);
}

struct LongPressButtonTest : ButtonHelpers {
  LongPressButtonTest() {
    GameObject& object = MakeButton("BtnPlus");
    button = object.GetComponent<Button>();
    press = &object.AddComponent<LongPressButton>();
    // Held here, not by the button: they outlive it.
    ticks = press->OnIntervalTx.Subscribe([this](const Unit&) { Log("tick"); });
    ups = press->OnPointerUpTx.Subscribe([this](const Unit&) { Log("up"); });
  }

  // Two decimals hide the rounding error of summed frame times.
  void Log(const char* what) { log.push_back(fmt::format("{}@{:.2f}", what, Now() - pressedAt)); }

  // Presses in frame 1, releases after `heldFor` seconds, runs `actions` at their times.
  std::vector<std::string> Hold(double heldFor,
                                std::multimap<double, std::function<void()>> actions = {}) {
    // Frame numbers are absolute, so Hold has to be called before any frame has run. Everything is
    // scheduled first and then played in one go.
    platform.PointerDown(1, kCentre);
    platform.PointerUp(AfterPress(heldFor), kCentre);
    for (auto& [at, action] : actions)
      platform.At(AfterPress(at), [action](Input&) { action(); });
    // The half second after the release would reveal ticks that go on too long.
    Frames(static_cast<int>(AfterPress(heldFor)) + 30);
    return log;
  }

  Button* button = nullptr;
  LongPressButton* press = nullptr;
  // The time of frame 1, in which the presses happen.
  double pressedAt = 1.0 / 60.0;
  std::vector<std::string> log;
  // Declared after log, so both subscriptions are destroyed before the vector their callbacks
  // write to.
  Disposable ticks;
  Disposable ups;
};

}  // namespace

TEST_F(LongPressButtonTest, ATapEmitsOnlyTheRelease) {
  EXPECT_EQ(Hold(0.1), (std::vector<std::string>{"up@0.10"}));
}

TEST_F(LongPressButtonTest, HoldingTicksEveryTenthOfASecondAfterTheFirstSecond) {
  // The first tick comes a tenth after the full second, not at 1.00, and the release at 1.35 comes
  // before a tick at 1.40.
  EXPECT_EQ(Hold(1.35),
            (std::vector<std::string>{"tick@1.10", "tick@1.20", "tick@1.30", "up@1.35"}));
}

TEST_F(LongPressButtonTest, DisablingMidHoldCancelsTheTicksForTheRestOfThePress) {
  auto lock = [this] { button->SetInteractable(false); };
  auto unlock = [this] { button->SetInteractable(true); };
  // The lock falls between two ticks and is lifted before 1.30, so the missing later ticks show
  // that enabling the button again doesn't resume the hold. The release is still reported.
  EXPECT_EQ(Hold(1.55, {{1.15, lock}, {1.25, unlock}}),
            (std::vector<std::string>{"tick@1.10", "up@1.55"}));
}

TEST_F(LongPressButtonTest, ADisabledButtonDoesNotStartAHold) {
  button->SetInteractable(false);
  // Enabled from 0.5 s on and held to 1.35 s, yet without ticks: the state at the moment of the
  // press decides.
  EXPECT_EQ(Hold(1.35, {{0.5, [this] { button->SetInteractable(true); }}}),
            (std::vector<std::string>{"up@1.35"}));
}

TEST_F(LongPressButtonTest, HidingTheButtonCancelsTheHoldEvenIfItComesBackAtOnce) {
  GameObject& object = button->gameObject();
  // 1.15 s and 1.17 s are frames 70 and 71, so the button is hidden for a single frame.
  EXPECT_EQ(Hold(1.55, {{1.15, [&] { object.SetActive(false); }},
                        {1.17, [&] { object.SetActive(true); }}}),
            (std::vector<std::string>{"tick@1.10", "up@1.55"}));
}

TEST_F(LongPressButtonTest, TheTimersEndWithTheButton) {
  platform.PointerDown(1, kCentre);
  // Runs just past the first tick with the pointer still down. Timers that survived the button
  // would log more ticks in the 30 frames after it is destroyed.
  Frames(static_cast<int>(AfterPress(1.15)));
  scene().Destroy(button->gameObject());
  Frames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"tick@1.10"}));
}

TEST_F(ButtonHelpers, LongPressButtonNeedsAButton) {
  GameObject& plain = Node("Plain", canvas, {10.0f, 10.0f});
  try {
    plain.AddComponent<LongPressButton>();
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    // The error must name the object, so that the faulty one can be found in a scene.
    EXPECT_NE(std::string(e.what()).find("\"Plain\""), std::string::npos) << e.what();
  }
}

TEST_F(ButtonHelpers, BtnInspectorCtlEmitsTheCurrentBattlesInspectorEventOnEachClick) {
  MakeButton("BtnInspector").AddComponent<BtnInspectorCtl>();
  UiDriver driver(platform, engine);
  int first = 0;
  Disposable firstSub =
      StateObserver::Instance().OnInspector().Subscribe([&](const Unit&) { ++first; });
  driver.Press("Canvas/BtnInspector");
  EXPECT_EQ(first, 1);

  // Replaces the battle state while the button stays. A button that kept the old state's event
  // would raise first to 3 and leave second at 0.
  StateObserver::Reset();
  int second = 0;
  Disposable secondSub =
      StateObserver::Instance().OnInspector().Subscribe([&](const Unit&) { ++second; });
  driver.Press("Canvas/BtnInspector");
  driver.Press("Canvas/BtnInspector");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2) << "the battle state of the moment";
}
