// The review prompt in the real loop: shown on request with texts in the player's language,
// either answer hides it for good (across a restart), and only "rate" opens the store.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/LocalizationCtl.h"
#include "shell/LocalizationTestPrefs.h"
#include "shell/ReviewLayout.h"
#include "shell/ReviewPrompt.h"
#include "shell/SettingLangUtil.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* RATE = "ReviewPrompt/Panel/Buttons/btnRate";
constexpr const char* DECLINE = "ReviewPrompt/Panel/Buttons/btnDecline";

struct ReviewPromptFixture : ::testing::Test {
  // The process id and the test name keep the folders apart, so tests running at the same time
  // cannot see each other's saved answer.
  fs::path dir =
      fs::temp_directory_path() / ("siege-review-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  HeadlessPlatform platform;
  Engine engine{platform};
  UiDriver driver{platform, engine};
  std::unique_ptr<Prefs> prefs;
  int storeOpened = 0;

  ReviewPromptFixture() {
    fs::remove_all(dir);
    InstallCoreSystems(engine);
    engine.AddSystem<UiSystem>(engine);
    engine.scenes().Register("Battle", [](Scene& scene) {
      scene.CreateObject("Localization").AddComponent<LocalizationCtl>();
      BuildReviewPrompt(scene);
    });
    // The language is set before Restart, because Restart loads the scene and the texts are
    // expected in the language valid at that moment.
    SetLanguage(SettingLangUtil::LANG_ENGLISH);
    Restart();
  }
  ~ReviewPromptFixture() override {
    // The language source is static and outlives the fixture, so the lambda set by SetLanguage is
    // taken out again for the tests that follow.
    SettingLangUtil::SetSystemLanguageSource({});
    fs::remove_all(dir);
  }

  static void SetLanguage(int lang) {
    // Both steps are needed: the source supplies the language, and deleting the saved key keeps an
    // earlier choice from deciding instead.
    SettingLangUtil::SetSystemLanguageSource([lang] { return lang; });
    TempPrefs().DeleteKey(SettingLangUtil::KEY_LANG);
  }
  // A new run: preferences read again from the disk, the scene loaded again.
  void Restart() {
    fs::create_directories(dir);
    // The new Prefs is built before the assignment destroys the old one, so an answer counts as
    // saved only if it reached the disk when it was given.
    prefs = std::make_unique<Prefs>(dir);
    engine.scenes().LoadScene("Battle");
    engine.RunFrame();
    // The load made a new prompt, so the preferences and the callback have to be set on it again.
    // The prompt gets a plain pointer; the fixture keeps the ownership.
    Prompt().prefs = prefs.get();
    Prompt().onRate = [this] { ++storeOpened; };
  }
  ReviewPrompt& Prompt() {
    return *engine.scenes().activeScene().Get("ReviewPrompt").GetComponent<ReviewPrompt>();
  }
  void Press(const char* path) {
    // The frame before the press lets a prompt that was just requested take its place on the
    // screen; the one after lets the answer take effect.
    engine.RunFrame();
    driver.Press(path);
    engine.RunFrame();
  }
};

}  // namespace

TEST_F(ReviewPromptFixture, EitherAnswerHidesThePromptForGood) {
  struct Case {
    const char* button;
    int answer;
    int storeOpened;
  };
  const Case cases[] = {{RATE, ReviewPrompt::ANSWER_RATE, 1},
                        {DECLINE, ReviewPrompt::ANSWER_DECLINE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The folder goes before Restart, otherwise the answer saved by the rate case would keep the
    // prompt hidden in the decline case.
    fs::remove_all(dir);
    storeOpened = 0;
    Restart();
    EXPECT_FALSE(Prompt().isShowing()) << "hidden until requested";
    Prompt().Request();
    ASSERT_TRUE(Prompt().isShowing());

    Press(c.button);
    EXPECT_FALSE(Prompt().isShowing());
    EXPECT_EQ(storeOpened, c.storeOpened);

    Restart();
    // This reads through the Prefs that Restart has just made, so it checks the stored value and
    // not one left in memory.
    EXPECT_EQ(prefs->GetInt(ReviewPrompt::KEY_REVIEW_ANSWERED), c.answer);
    Prompt().Request();
    EXPECT_FALSE(Prompt().isShowing()) << "answered before";
  }
}

TEST_F(ReviewPromptFixture, ThePromptSpeaksThePlayersLanguage) {
  struct Case {
    int lang;
    const char* description;
    const char* rate;
    const char* decline;
  };
  const Case cases[] = {
      {SettingLangUtil::LANG_ENGLISH, ReviewPrompt::MSG_EN, "Yes", "No"},
      {SettingLangUtil::LANG_JAPANESE, ReviewPrompt::MSG_JA, "はい", "いいえ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    SetLanguage(c.lang);
    Restart();
    Prompt().Request();
    EXPECT_EQ(Prompt().description->text(), c.description);
    EXPECT_EQ(Prompt().rateTxt->text(), c.rate);
    EXPECT_EQ(Prompt().declineTxt->text(), c.decline);
  }
}

TEST(ReviewPromptStages, OnlyAFirstClearOfAWaveFiveOrTenStageAsks) {
  struct Case {
    bool firstClear;
    int wave;
    bool asks;
  };
  // Both conditions must hold: wave 5 on a first clear asks, wave 10 on a repeat does not, and
  // neither does a first clear of wave 3. Waves above 10 are not covered by the table.
  const Case cases[] = {{true, 5, true},    {true, 10, true}, {false, 5, false},
                        {false, 10, false}, {true, 3, false}, {true, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ReviewPrompt::ShouldRequest(c.firstClear, c.wave), c.asks)
        << c.firstClear << " wave " << c.wave;
}
