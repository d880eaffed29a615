// The dialogs in the real loop, pressed like a finger would: what Init shows, the button
// handler's waiting cover and error panel, the input dialog's retry, and the error shortcut.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/PackagedText.h"
#include "platform/core/Task.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/DialogDto.h"
#include "shell/DialogException.h"
#include "shell/DialogLayout.h"
#include "shell/DialogUtil.h"
#include "shell/DialogWidget.h"
#include "shell/InputDialogWidget.h"
#include "shell/LocalizationCtl.h"
#include "shell/LocalizationTestPrefs.h"
#include "shell/SettingLangUtil.h"

using namespace engine;

namespace {

// Each path starts at the widget's own root object, which is how the two dialogs' equally named
// buttons are told apart.
constexpr const char* YES = "DialogWidget/fullScreenBG/Panel/parentButton/btnYes";
constexpr const char* NO = "DialogWidget/fullScreenBG/Panel/parentButton/btnNo";
constexpr const char* INPUT_YES = "InputDialogWidget/fullScreenBG/Panel/parentButton/btnYes";
constexpr const char* INPUT_ERROR = "InputDialogWidget/fullBGForError/Panel/Buttons/btnError";
constexpr const char* ERROR_BUTTON = "DialogWidget/fullBGForError/Panel/Buttons/btnError";

// An action that waits until the test ends it.
struct PendingAction {
  TaskCompletionSource<void> done;
  int calls = 0;
  DialogWidget::Action Action() {
    return [this] {
      ++calls;
      return done.Task();
    };
  }
};

// Without an action the button still exists and is shown; it is an empty DialogBtnDto, as `{}` in
// the cases below, that hides one.
DialogBtnDto Btn(std::string name, DialogWidget::Action onClick = {}) {
  return DialogBtnDto{std::move(name), std::move(onClick)};
}

struct DialogFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  UiDriver driver{platform, engine};
  // Messages of task exceptions that nobody caught, in the order they were reported.
  std::vector<std::string> unobserved;

  DialogFixture() {
    InstallCoreSystems(engine);
    engine.AddSystem<UiSystem>(engine);
    // Two names with the same layout, so a test can replace the scene and still find a dialog of
    // the same shape in the new one.
    for (const char* name : {"Home", "Battle"})
      engine.scenes().Register(name, [](Scene& scene) {
        scene.CreateObject("Localization").AddComponent<LocalizationCtl>();
        BuildDialogWidget(scene);
        BuildInputDialogWidget(scene);
      });
    // An exception_ptr can only be read by rethrowing it, hence the try block. The handler is
    // global and captures this fixture, so the destructor has to take it out again.
    SetUnobservedExceptionHandler([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        unobserved.push_back(e.what());
      }
    });
    // Fixes the language to English and forgets a saved choice, because the error shortcut's text
    // is compared word for word. Both come before LoadScene, since a scene picks its language when
    // it loads.
    SettingLangUtil::SetSystemLanguageSource([] { return SettingLangUtil::LANG_ENGLISH; });
    TempPrefs().DeleteKey(SettingLangUtil::KEY_LANG);
    engine.scenes().LoadScene("Home");
    engine.RunFrame();
  }
  ~DialogFixture() override {
    SetUnobservedExceptionHandler({});
    SettingLangUtil::SetSystemLanguageSource({});
  }

  // Finds the widget of the scene active right now. The reference is good until the next
  // LoadScene, so the test that changes scenes calls this again each time.
  DialogWidget& Dialog() {
    return *engine.scenes().activeScene().Get("DialogWidget").GetComponent<DialogWidget>();
  }
  InputDialogWidget& InputDialog() {
    return *engine.scenes()
                .activeScene()
                .Get("InputDialogWidget")
                .GetComponent<InputDialogWidget>();
  }
  static bool Shown(const GameObject* object) { return object->activeInHierarchy(); }
};

}  // namespace

TEST_F(DialogFixture, InitShowsTheDescriptionAndExactlyTheButtonsGiven) {
  struct Case {
    const char* what;
    DialogDto dto;
    bool yes, no, cancel;
  };
  // The empty DTOs must hide their buttons even though the case before may have shown them: "no
  // and cancel" follows "all three" and has to hide Yes again.
  const Case cases[] = {
      {"only a description", {"Saved.", {}, {}, {}}, false, false, false},
      {"one button", {"Retry?", Btn("Yes"), {}, {}}, true, false, false},
      {"all three", {"Leave?", Btn("Yes"), Btn("No"), Btn("Cancel")}, true, true, true},
      {"no and cancel", {"Sure?", {}, Btn("No"), Btn("Cancel")}, false, true, true},
  };
  DialogWidget& dialog = Dialog();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog.Init(c.dto);
    EXPECT_FALSE(Shown(dialog.fullScreenBG)) << "Init does not open";
    dialog.Open(true);
    EXPECT_TRUE(Shown(dialog.fullScreenBG));
    EXPECT_EQ(dialog.Description->text(), c.dto.Description);
    // The row that holds the buttons goes away too when there is no button to show.
    EXPECT_EQ(Shown(dialog.parentButton), c.yes || c.no || c.cancel);
    EXPECT_EQ(Shown(&dialog.btnYes->gameObject()), c.yes);
    EXPECT_EQ(Shown(&dialog.btnNo->gameObject()), c.no);
    EXPECT_EQ(Shown(&dialog.btnCancel->gameObject()), c.cancel);
    if (c.yes) {
      EXPECT_EQ(dialog.yesTxt->text(), "Yes");
    }
    if (c.cancel) {
      EXPECT_EQ(dialog.cancelTxt->text(), "Cancel");
    }
    // Closed again so that the next pass can tell that Init alone leaves the dialog closed.
    dialog.Open(false);
  }
}

TEST_F(DialogFixture, AButtonClosesTheDialogAndItsActionRunsBehindTheWaitingCover) {
  DialogWidget& dialog = Dialog();
  PendingAction save;
  dialog.Init({"Save the fortress?", Btn("Save", save.Action()), Btn("Back"), {}});
  dialog.Open(true);

  // One press does three things before it returns: it starts the action, hides the dialog and
  // raises the waiting cover. No frame has to run in between.
  driver.Press(YES);
  EXPECT_EQ(save.calls, 1);
  EXPECT_FALSE(Shown(dialog.fullScreenBG));
  EXPECT_TRUE(Shown(dialog.fullBGForWaiting));
  driver.Press(YES);
  EXPECT_EQ(save.calls, 1) << "nothing to press while the action runs";

  // Completing the task resumes the button handler at once, inside SetResult, so the cover is
  // already gone on the next line.
  save.done.SetResult();
  EXPECT_FALSE(Shown(dialog.fullBGForWaiting));
  EXPECT_FALSE(Shown(dialog.fullBGForError));

  // Opened again without Init: closing keeps the buttons and their listeners, so No from the Init
  // above still works.
  dialog.Open(true);
  driver.Press(NO);
  EXPECT_FALSE(Shown(dialog.fullScreenBG)) << "a button without an action just closes";
  EXPECT_FALSE(Shown(dialog.fullBGForWaiting));
  EXPECT_TRUE(unobserved.empty());
}

TEST_F(DialogFixture, ADialogExceptionShowsItsMessageOnTheErrorPanelOtherFailuresKeepTheCover) {
  DialogWidget& dialog = Dialog();
  PendingAction save;
  dialog.Init({"Save?", Btn("Save", save.Action()), {}, {}});
  dialog.Open(true);
  driver.Press(YES);
  // The exception travels through the task into the handler that waits for it, which swaps the
  // waiting cover for the error panel. The question itself stays closed, and nothing reaches the
  // unobserved handler.
  save.done.SetException(std::make_exception_ptr(DialogException("Could not save.")));
  EXPECT_FALSE(Shown(dialog.fullBGForWaiting));
  EXPECT_TRUE(Shown(dialog.fullBGForError));
  EXPECT_EQ(dialog.DescriptionForError->text(), "Could not save.");
  EXPECT_FALSE(Shown(dialog.fullScreenBG));
  driver.Press(ERROR_BUTTON);
  EXPECT_FALSE(Shown(dialog.fullBGForError)) << "the layout's button closes the panel";
  EXPECT_TRUE(unobserved.empty());

  // A second source is needed because the first has already ended. This failure is no
  // DialogException, so the handler lets it pass: the cover stays up and the message arrives in
  // `unobserved`.
  PendingAction broken;
  dialog.Init({"Save?", Btn("Save", broken.Action()), {}, {}});
  dialog.Open(true);
  driver.Press(YES);
  broken.done.SetException(std::make_exception_ptr(std::runtime_error("disk gone")));
  EXPECT_TRUE(Shown(dialog.fullBGForWaiting)) << "only a DialogException is the dialog's";
  EXPECT_FALSE(Shown(dialog.fullBGForError));
  EXPECT_EQ(unobserved, std::vector<std::string>{"disk gone"}) << "reported, not swallowed";
}

TEST_F(DialogFixture, TheInputDialogComesBackWithTheTextAfterARefusal) {
  InputDialogWidget& dialog = InputDialog();
  std::vector<std::string> names;
  // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
  // exception then ends up in the returned task, where the button handler waits for it, rather
  // than flying out of the call itself.
  auto submit = [&]() -> Task<void> {
    names.push_back(dialog.InputField->text());
    throw DialogException("That name is taken.");
    co_return;
  };
  InputDialogDto dto;
  dto.Description = "Your name?";
  dto.YesDto = Btn("OK", submit);
  dialog.Init(dto);
  dialog.Open(true);
  // Has to come after Init, which empties the field.
  dialog.InputField->SetText("Knight");

  driver.Press(INPUT_YES);
  EXPECT_EQ(names, std::vector<std::string>{"Knight"});
  EXPECT_TRUE(Shown(dialog.fullBGForError));
  EXPECT_EQ(dialog.DescriptionForError->text(), "That name is taken.");
  EXPECT_FALSE(Shown(dialog.fullBGForWaiting));

  // Closing the error panel here also reopens the input, unlike in the plain dialog, and the typed
  // text is still there to be corrected.
  driver.Press(INPUT_ERROR);
  EXPECT_FALSE(Shown(dialog.fullBGForError));
  EXPECT_TRUE(Shown(dialog.fullScreenBG)) << "back to the input";
  EXPECT_EQ(dialog.InputField->text(), "Knight");

  // A second round through refusal and retry. One press must add one name, giving 2 in all, and
  // the error button must lead back to the input just as it did the first time.
  driver.Press(INPUT_YES);
  driver.Press(INPUT_ERROR);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_TRUE(Shown(dialog.fullScreenBG)) << "the retry listener replaced, not doubled";

  dialog.Init(dto);
  EXPECT_EQ(dialog.InputField->text(), "") << "Init empties the field";
}

TEST_F(DialogFixture, InitAgainReplacesEveryButtonsAction) {
  DialogWidget& dialog = Dialog();
  int first = 0;
  int second = 0;
  // Gives an action that counts its calls and is finished at once. The captured reference names
  // `first` or `second` themselves, which live until the end of the test.
  auto count = [](int& counter) -> DialogWidget::Action {
    return [&counter] {
      ++counter;
      return Task<void>::CompletedTask();
    };
  };
  dialog.Init({"First", Btn("Yes", count(first)), Btn("No", count(first)), {}});
  // Leaves out No, which the first Init had filled, so its old listener has to be cleared and not
  // merely overwritten. With listeners piling up, btnYes would hold 2 and the press would raise
  // both counters.
  dialog.Init({"Second", Btn("Yes", count(second)), {}, {}});
  for (Button* button : {dialog.btnYes, dialog.btnNo, dialog.btnCancel})
    EXPECT_LE(button->onClick.listenerCount(), 1u);
  dialog.Open(true);
  driver.Press(YES);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(dialog.Description->text(), "Second");
  // Reset leaves no listener at all, where Init left one on the Yes button.
  dialog.Reset();
  EXPECT_EQ(dialog.Description->text(), "");
  EXPECT_EQ(dialog.btnYes->onClick.listenerCount(), 0u);
}

TEST_F(DialogFixture, AnActionEndingAfterTheSceneWasReplacedLeavesTheDestroyedCoverAlone) {
  struct Case {
    const char* what;
    std::exception_ptr outcome;  // null: success
  };
  const Case cases[] = {
      {"success", nullptr},
      {"dialog exception", std::make_exception_ptr(DialogException("too late"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before ended in Battle, so each one loads Home anew and gets a dialog of its own.
    engine.scenes().LoadScene("Home");
    engine.RunFrame();
    PendingAction goBattle;
    Dialog().Init({"Battle?", Btn("Go", goBattle.Action()), {}, {}});
    Dialog().Open(true);
    driver.Press(YES);
    // Stops here if the press did not start the action, since ending a task nobody waits for would
    // prove nothing.
    ASSERT_EQ(goBattle.calls, 1);
    // Destroys the widget while its handler is still waiting. When the outcome arrives below, the
    // handler has to notice that before it touches the cover or the error panel.
    engine.scenes().LoadScene("Battle");
    engine.RunFrame();
    if (c.outcome)
      goBattle.done.SetException(c.outcome);
    else
      goBattle.done.SetResult();
    engine.RunFrame();
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(unobserved.empty()) << unobserved.front();
    EXPECT_FALSE(Shown(Dialog().fullBGForWaiting)) << "the new scene's dialog is untouched";
  }
}

TEST_F(DialogFixture, OpenErrorShowsTheGeneralErrorWithOneOkButton) {
  PackagedText::ClearRoot();
  DialogWidget& dialog = Dialog();
  int wentHome = 0;
  // The callback becomes the action of the single OK button. It returns a finished task, so the
  // waiting cover is down again as soon as the press returns.
  DialogUtil::OpenError(dialog, [&] {
    ++wentHome;
    return Task<void>::CompletedTask();
  });
  EXPECT_TRUE(Shown(dialog.fullScreenBG));
  EXPECT_EQ(dialog.Description->text(), "Something went wrong.\nPlease try again later.");
  EXPECT_EQ(dialog.yesTxt->text(), "OK");
  EXPECT_FALSE(Shown(&dialog.btnNo->gameObject()));
  EXPECT_FALSE(Shown(&dialog.btnCancel->gameObject()));
  driver.Press(YES);
  EXPECT_EQ(wentHome, 1);
  EXPECT_FALSE(Shown(dialog.fullBGForWaiting));
}

TEST_F(DialogFixture, AWidgetWithoutItsLayoutNamesTheMissingPart) {
  // Added by hand without BuildDialogWidget, so none of the widget's parts are set. Init and Open
  // must each throw a logic_error, and Init's message has to name the part.
  auto& bare = engine.scenes().activeScene().CreateObject("Bare").AddComponent<DialogWidget>();
  try {
    bare.Init({"x", {}, {}, {}});
    FAIL() << "expected an exception";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("fullScreenBG"), std::string::npos) << error.what();
  }
  EXPECT_THROW(bare.Open(true), std::logic_error);
}
