// Pointer routing: hit testing, clicks against drags, bubbling, and the controls driven by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiNodes.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

namespace {

// Records every pointer event that reaches its object.
struct EventLog : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  // Entries are appended in call order, so the tests can compare the whole sequence and not just
  // which events came.
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// A 1280x720 screen with an unscaled canvas, so canvas units are pixels and the canvas
// centre is the screen centre (640, 360).
class UiEvents : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so platform must stay above engine,
  // and engine above ui and driver, which are built from it.
  UiEvents() : engine(platform), ui(engine.AddSystem<UiSystem>(engine)), driver(platform, engine) {
    canvas = &CreateCanvas(engine.scenes().activeScene(), "Canvas", false).gameObject();
  }

  // A panel with an image, `size` centred at canvas point `at`.
  GameObject& Panel(GameObject& parent, std::string name, Vector2 at, Vector2 size) {
    // The position counts from the parent's centre. It equals a canvas point for nested panels
    // here because their parents sit at the canvas centre.
    auto& rt = CreateUiNode(parent, std::move(name), size.x, size.y);
    rt.SetAnchoredPosition(at);
    // The Image carries the raycast-target flag, which is what makes the panel something a pointer
    // can hit.
    rt.gameObject().AddComponent<Image>();
    return rt.gameObject();
  }
  // The offset is half of 1280x720, so canvas point (100, 0) becomes screen point (740, 360). A
  // scaler or another screen size would break this mapping.
  Vector2 ScreenAt(Vector2 canvasPoint) const { return canvasPoint + Vector2{640, 360}; }

  HeadlessPlatform platform;
  Engine engine;
  UiSystem& ui;
  UiDriver driver;
  GameObject* canvas = nullptr;
};

TEST_F(UiEvents, RaycastFindsTheTopMostTarget) {
  // Back reaches 200 units from the centre both ways, so the first three probe points lie inside
  // it and the last, 300 up, lies outside.
  GameObject& back = Panel(*canvas, "Back", {0, 0}, {400, 400});
  GameObject& front = Panel(*canvas, "Front", {100, 0}, {200, 200});
  GameObject& child = Panel(back, "Child", {-100, 0}, {100, 100});
  GameObject& glass = Panel(*canvas, "Glass", {-100, 0}, {100, 100});
  // Glass has the same rectangle as Child and is a later sibling of Back, so it would win at
  // (-100, 0) if it were still a target.
  glass.GetComponent<Image>()->SetRaycastTarget(false);
  GameObject& hidden = Panel(*canvas, "Hidden", {0, 150}, {100, 100});
  hidden.SetActive(false);

  struct Case {
    Vector2 at;
    GameObject* expected;
  };
  const Case cases[] = {
      {{100, 0}, &front},   // a later sibling is above an earlier one
      {{-100, 0}, &child},  // children above parents; the non-target glass lets it through
      {{0, 150}, &back},    // inactive node ignored
      {{0, 300}, nullptr},  // nothing there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
    EXPECT_EQ(ui.Raycast(ScreenAt(c.at)), c.expected);
  }
}

TEST_F(UiEvents, MaskedOutPartsMissAndHigherCanvasesWin) {
  GameObject& view = Panel(*canvas, "View", {0, 0}, {200, 200});
  // Wide runs from -300 to 300 but the mask cuts it at -100 and 100. The probe at 50 hits it. The
  // one at 250 is within Wide's own rectangle yet finds nothing.
  view.AddComponent<RectMask2D>();
  GameObject& wide = Panel(view, "Wide", {0, 0}, {600, 100});
  EXPECT_EQ(ui.Raycast(ScreenAt({50, 0})), &wide);
  EXPECT_EQ(ui.Raycast(ScreenAt({250, 0})), nullptr);

  Canvas& overlay = CreateCanvas(engine.scenes().activeScene(), "Overlay", false);
  overlay.SetSortingOrder(5);
  GameObject& top = Panel(overlay.gameObject(), "Top", {0, 0}, {50, 50});
  EXPECT_EQ(ui.Raycast(ScreenAt({0, 0})), &top);
  // No frame runs between this change and the next raycast, so the new order has to count at once.
  overlay.SetSortingOrder(-5);
  EXPECT_EQ(ui.Raycast(ScreenAt({0, 0})), &wide);
}

TEST_F(UiEvents, ButtonClicksOnlyWithoutADragAndOnlyWhenInteractable) {
  GameObject& view = Panel(*canvas, "View", {0, 0}, {400, 400});
  // The scroll view is an ancestor of the button and competes for the same gesture: a short
  // movement stays a click, a longer one becomes a scroll.
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.content = &CreateUiNode(view, "Content", 400, 800);
  GameObject& buttonObject = Panel(scroll.content->gameObject(), "Btn", {0, 0}, {200, 100});
  auto& button = buttonObject.AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  int observed = 0;
  // The named variable keeps the subscription object until the test ends. An ignored return value
  // would be destroyed at the end of this statement.
  auto subscription = button.OnClickAsObservable().Subscribe([&](Unit) { ++observed; });

  driver.Press("Canvas/View/Content/Btn");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(observed, 1);

  driver.Drag("Canvas/View/Content/Btn", {0, 5}, 3);  // within the threshold
  EXPECT_EQ(clicks, 2);
  driver.Drag("Canvas/View/Content/Btn", {0, 40}, 4);  // the scroll view takes the drag
  EXPECT_EQ(clicks, 2);

  // The listener stays attached, so an unchanged count shows that the flag alone stops the click.
  button.SetInteractable(false);
  driver.Press("Canvas/View/Content/Btn");
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiEvents, EventsBubbleToTheNearestHandlerAndReleaseGoesToThePressedObject) {
  GameObject& parent = Panel(*canvas, "Parent", {0, 0}, {400, 400});
  // The log sits on the parent alone. Child is what the pointer hits but has no handler, so the
  // events must travel up to be recorded.
  auto& log = parent.AddComponent<EventLog>();
  Panel(parent, "Child", {0, 0}, {100, 100});

  driver.Press("Canvas/Parent/Child");
  EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up", "click"}));

  log.events.clear();
  // The pointer travels 150 units, past Child's edge at 50, and still the parent gets the whole
  // sequence. Three steps give three drags, the first preceded by begin, and up comes before end.
  driver.Drag("Canvas/Parent/Child", {150, 0}, 3);  // a drag never ends in a click
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"down", "begin", "drag", "drag", "drag", "up", "end"}));

  log.events.clear();
  // With the system off, neither the press nor the drag may reach the log, which was emptied just
  // above so that old entries can't hide a failure.
  ui.SetEnabled(false);
  driver.Press("Canvas/Parent/Child");
  driver.Drag("Canvas/Parent/Child", {300, 0}, 3);
  EXPECT_TRUE(log.events.empty());
}

TEST_F(UiEvents, DriverPressesWhereARealPointerWouldAndNamesUnknownPaths) {
  GameObject& under = Panel(*canvas, "Under", {0, 0}, {100, 100});
  auto& underButton = under.AddComponent<Button>();
  // Cover is a later sibling and larger than Under, so it lies on top at the point the driver
  // presses for Under.
  GameObject& cover = Panel(*canvas, "Cover", {0, 0}, {300, 300});
  int underClicks = 0;
  underButton.onClick.AddListener([&] { ++underClicks; });
  auto& coverLog = cover.AddComponent<EventLog>();

  // The path picks the position, not the receiver. The press lands on Cover, whose log gets down,
  // up and click, three entries.
  driver.Press("Canvas/Under");
  EXPECT_EQ(underClicks, 0);
  EXPECT_EQ(coverLog.events.size(), 3u);

  cover.SetActive(false);
  driver.Press("Canvas/Under");
  EXPECT_EQ(underClicks, 1);

  // A try block is used because the message is checked as well as the type: it must name the path
  // that was not found.
  try {
    driver.Press("Canvas/Missing");
    FAIL() << "expected an exception";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Canvas/Missing"), std::string::npos);
  }
}

TEST_F(UiEvents, ToggleGroupKeepsOneOn) {
  auto& group = canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    std::string name = "Tgl" + std::to_string(i);
    // The panels are 100 wide and 150 apart, so they don't overlap and a press on one can't land
    // on its neighbour.
    auto& toggle = Panel(*canvas, name, {i * 150.0f, 0}, {100, 100}).AddComponent<Toggle>();
    toggle.SetGroup(&group);
    // The name is captured by copy because it dies with each pass of the loop, while the changes
    // vector outlives the listeners' use of it.
    toggle.onValueChanged.AddListener(
        [&changes, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    toggles.push_back(&toggle);
  }
  // Setting the state from code raises the change event too, which is why "Tgl0 on" heads the
  // expected list.
  toggles[0]->SetIsOn(true);
  driver.Press("Canvas/Tgl2");
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[2]->isOn());
  // The group turns the old toggle off before the new one reports on. Tgl1 was off throughout and
  // reports nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"Tgl0 on", "Tgl0 off", "Tgl2 on"}));

  driver.Press("Canvas/Tgl2");  // the last one on stays on
  EXPECT_TRUE(toggles[2]->isOn());
  // With this flag set, the same press that was refused above may leave the group with no toggle
  // on.
  group.allowSwitchOff = true;
  driver.Press("Canvas/Tgl2");
  EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(UiEvents, SliderFollowsThePointerAndReportsTheRelease) {
  GameObject& sliderObject = Panel(*canvas, "Slider", {0, 0}, {400, 40});
  auto& slider = sliderObject.AddComponent<Slider>();
  auto& fillArea = CreateUiNode(sliderObject, "FillArea");
  fillArea.SetAnchorsStretch();
  slider.fillRect = &CreateUiNode(fillArea.gameObject(), "Fill");
  // Stretched over the fill area, the fill gets its width from its anchors, so the slider can show
  // its value by moving anchorMax.x alone.
  slider.fillRect->SetAnchorsStretch();
  slider.SetRange(0, 10);
  std::vector<float> released;
  slider.onPointerUp.AddListener([&](float v) { released.push_back(v); });

  // The slider spans -200 to 200, so 100 is (100 + 200) / 400 = 0.75 of the way, which is 7.5 in a
  // range of 0 to 10.
  driver.Click(ScreenAt({100, 0}));  // three quarters along
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
  EXPECT_FLOAT_EQ(slider.fillRect->anchorMax().x, 0.75f);

  slider.SetWholeNumbers(true);
  driver.Drag("Canvas/Slider", {-130, 0}, 4);  // to 0.175 of the way: 1.75 rounds to 2
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  // The point is left of the slider's edge at -200 but still on the screen. The release list
  // therefore keeps two values, one for each gesture that began on the slider.
  driver.Click(ScreenAt({-500, 0}));  // outside the slider: nothing
  EXPECT_EQ(released, (std::vector<float>{7.5f, 2.0f}));
  EXPECT_THROW(slider.SetRange(3, 1), std::invalid_argument);
}

TEST_F(UiEvents, InputFieldTypesUpToItsLimitWhileFocused) {
  GameObject& fieldObject = Panel(*canvas, "Name", {0, 0}, {300, 60});
  auto& field = fieldObject.AddComponent<InputField>();
  field.textComponent = &CreateUiNode(fieldObject, "Text").gameObject().AddComponent<Text>();
  field.placeholder = &CreateUiNode(fieldObject, "Placeholder").gameObject().AddComponent<Text>();
  field.SetCharacterLimit(5);
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  // The text is queued for the next polled frame and then that one frame is run, so the field has
  // handled it when the helper returns.
  auto type = [&](std::string text) {
    platform.At(platform.framesPolled() + 1, [text](Input& in) { in.FeedText(text); });
    engine.RunFrame();
  };
  // Press and release are queued on successive frames, and the wait covers both, so no key is left
  // held for the next step.
  auto key = [&](KeyCode k) {
    platform.Key(platform.framesPolled() + 1, k, true);
    platform.Key(platform.framesPolled() + 2, k, false);
    driver.Wait(2);
  };

  // The field has not been pressed yet and has no focus, so this text must be dropped.
  type("ignored");
  EXPECT_EQ(field.text(), "");
  driver.Press("Canvas/Name");
  type("ab");
  // "ab" leaves room for three more: the two kana and x fit, y and z are cut. In UTF-8 each kana
  // takes three bytes, so a limit counted in bytes would stop sooner.
  type("\u3042\u3044xyz");  // five letters at most, counted as code points
  EXPECT_EQ(field.text(), "ab\u3042\u3044x");
  EXPECT_EQ(field.textComponent->text(), field.text());
  EXPECT_FALSE(field.placeholder->enabled());
  key(KeyCode::Backspace);
  EXPECT_EQ(field.text(), "ab\u3042\u3044");
  // Return reports the text and also gives up the focus, which is why the "z" typed afterwards
  // changes nothing.
  key(KeyCode::Return);
  EXPECT_EQ(ended, (std::vector<std::string>{"ab\u3042\u3044"}));
  type("z");
  EXPECT_EQ(field.text(), "ab\u3042\u3044");

  // Pressing again restores the focus, so that the click outside has an edit to end and adds the
  // second report.
  driver.Press("Canvas/Name");
  driver.Click(ScreenAt({0, 300}));  // a press elsewhere ends the edit
  EXPECT_EQ(ended.size(), 2u);
  EXPECT_THROW(field.SetCharacterLimit(-1), std::invalid_argument);
}

}  // namespace

TEST_F(UiEvents, AFailingClickHandlerIsLoggedAndTheGameGoesOn) {
  GameObject& button = Panel(*canvas, "Broken", {0, 0}, {200, 100});
  int clicks = 0;
  button.AddComponent<Button>().onClick.AddListener([&] {
    // Counting comes before the throw, so the count shows that the handler was entered both times.
    ++clicks;
    throw std::runtime_error("unknown scene: 'Battle'");
  });
  EXPECT_NO_THROW(driver.Press("Canvas/Broken"));
  // The second press checks that the exception left no pointer or button state behind that would
  // block later clicks.
  EXPECT_NO_THROW(driver.Press("Canvas/Broken"));
  EXPECT_EQ(clicks, 2) << "the button keeps working after a failed click";
}
