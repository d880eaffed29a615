// Localization: the language choice, merging a scene's table with the shared one, lookups and
// their fallbacks, and the packaged tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/PackagedText.h"
#include "platform/core/Prefs.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Text.h"
#include "shell/LKey.h"
#include "shell/LocalizationCtl.h"
#include "shell/LocalizationTable.h"
#include "shell/LocalizationTestPrefs.h"
#include "shell/Msg.h"
#include "shell/MsgConst.h"
#include "shell/SettingLangUtil.h"
#include "shell/TextTransGUI.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct LocalizationFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  // The process id and the test's name keep folders apart when several test processes run at once.
  fs::path root =
      fs::temp_directory_path() / ("siege-localization-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());

  LocalizationFixture() {
    // Each scene holds nothing but a controller, so what a lookup finds depends on the tables a
    // test has written and on the language.
    for (const char* name : {"Home", "Battle", "Craft"})
      engine.scenes().Register(name, [](Scene& scene) {
        scene.CreateObject("Localization").AddComponent<LocalizationCtl>();
      });
  }
  // Each test starts with no saved language and an English device, whatever the machine is set to.
  void SetUp() override {
    fs::create_directories(root);
    ForgetSavedLanguage();
    UseDeviceLanguage(SettingLangUtil::LANG_ENGLISH);
  }
  // The language source and the root are global, so they go back to their defaults. The root is
  // cleared before its folder is deleted, so that later tests do not look for tables there.
  void TearDown() override {
    ForgetSavedLanguage();
    SettingLangUtil::SetSystemLanguageSource({});
    PackagedText::ClearRoot();
    fs::remove_all(root);
  }

  static void ForgetSavedLanguage() {
    TempPrefs().DeleteKey(SettingLangUtil::KEY_LANG);
    // Writes the deletion to disk as well, since a test reads the saved language back from the
    // file.
    TempPrefs().Save();
  }
  static void UseDeviceLanguage(int lang) {
    SettingLangUtil::SetSystemLanguageSource([lang] { return lang; });
  }
  // The first call points the text root at the test's folder, which hides the shipped tables: from
  // then on a table exists only if a test wrote it. `json` is written as it is, so a test can also
  // store a broken one.
  void PutTable(const std::string& lang, const std::string& table, const std::string& json) {
    fs::create_directories(root / "Localization" / lang);
    std::ofstream(root / "Localization" / lang / (table + ".json")) << json;
    PackagedText::SetRoot(root);
  }
  // No frame is run: Instance must be the new scene's controller as soon as LoadScene returns. The
  // reference is good until the next load.
  LocalizationCtl& Load(const std::string& scene) {
    engine.scenes().LoadScene(scene);
    LocalizationCtl* ctl = LocalizationCtl::Instance();
    EXPECT_EQ(ctl,
              engine.scenes().activeScene().Get("Localization").GetComponent<LocalizationCtl>());
    return *ctl;
  }
};

// The text goes in without escaping, so it has to be valid inside a JSON string already: a line
// break is written "\\n" here and becomes one only in the parser. Type 0 is a single text, type 1
// a list that GetArr splits.
std::string Entry(const std::string& text, int type = 0) {
  return "{\"type\": " + std::to_string(type) + ", \"Data\": \"" + text + "\"}";
}

}  // namespace

TEST_F(LocalizationFixture, DeviceLanguageCountsUntilOneIsSavedAndASavedOneTakesTheNextScene) {
  PutTable("lang_en", "all", "{\"yes\": " + Entry("Yes") + "}");
  PutTable("lang_ja", "all", "{\"yes\": " + Entry("はい") + "}");

  UseDeviceLanguage(SettingLangUtil::LANG_JAPANESE);
  EXPECT_EQ(Load("Home").lang(), "lang_ja");
  UseDeviceLanguage(SettingLangUtil::LANG_FRENCH);
  EXPECT_EQ(Load("Home").lang(), "lang_en") << "any other device language shows English";
  EXPECT_EQ(Msg::Get("yes"), "Yes");

  SettingLangUtil::Save(SettingLangUtil::LANG_JAPANESE);
  // A second Prefs object on the same folder reads the file itself; asking TempPrefs would also
  // pass if the value were still only in memory.
  EXPECT_EQ(Prefs(TempPrefs().path().parent_path()).GetInt(SettingLangUtil::KEY_LANG), 22)
      << "saved to disk at once";
  EXPECT_EQ(LocalizationCtl::Instance()->lang(), "lang_en") << "the scene keeps its language";
  EXPECT_EQ(Load("Battle").lang(), "lang_ja");
  EXPECT_EQ(Msg::Get("yes"), "はい");

  // Saved and device language are set against each other here, so the result shows which of them
  // counts.
  SettingLangUtil::Save(SettingLangUtil::LANG_ENGLISH);
  UseDeviceLanguage(SettingLangUtil::LANG_JAPANESE);
  EXPECT_EQ(Load("Home").lang(), "lang_en") << "a saved language wins over the device's";
}

TEST(SettingLangUtil, DeviceLanguageComesFromTheLocaleEnvironment) {
  struct Case {
    const char* locale;
    int lang;
  };
  // The part after a dot or an at sign is ignored, so "de_DE@euro" counts as "de". Chinese needs
  // its country too: CN gives 40 and TW gives 41. "C", "POSIX" and an empty locale give the same
  // 10 as English, while an unknown language gets 42, a value of its own.
  const Case cases[] = {
      {"ja_JP.UTF-8", 22}, {"ja", 22},          {"fr_FR.UTF-8", 14},
      {"en_US.UTF-8", 10}, {"de_DE@euro", 15},  {"C", 10},
      {"C.UTF-8", 10},     {"POSIX", 10},       {"", 10},
      {"zh_CN", 40},       {"zh_TW.UTF-8", 41}, {"xx_YY", 42},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingLangUtil::LanguageOfLocale(c.locale), c.lang) << c.locale;

  struct Saved {
    const char* name;
    // Keeps an unset variable apart from an empty one, so each can be put back as it was. The
    // value is copied because a later setenv may invalidate the pointer from getenv.
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  ::setenv("LANG", "ja_JP.UTF-8", 1);
  ::setenv("LC_MESSAGES", "", 1);
  ::setenv("LC_ALL", "", 1);
  // The variables are filled from the weakest to the strongest: LANG answers while the other two
  // are empty, then LC_MESSAGES overrides it, then LC_ALL overrides both.
  EXPECT_EQ(SettingLangUtil::SystemLanguage(), 22) << "empty variables are skipped";
  ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
  EXPECT_EQ(SettingLangUtil::SystemLanguage(), 14);
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);
  EXPECT_EQ(SettingLangUtil::SystemLanguage(), 10) << "LC_ALL wins";
  // Put back before the remaining checks, because the environment belongs to the whole test
  // process. The checks above are EXPECTs, which do not leave the test early.
  for (const Saved& s : saved)
    s.value ? ::setenv(s.name, s.value->c_str(), 1) : ::unsetenv(s.name);

  // 43 is one above the highest value in the table above, and -1 lies below the range. The message
  // has to name the rejected number.
  EXPECT_THROW(SettingLangUtil::Save(43), std::invalid_argument);
  try {
    SettingLangUtil::Save(-1);
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("-1"), std::string::npos) << error.what();
  }
}

TEST_F(LocalizationFixture, SceneTableAndSharedTableAnswerTogether) {
  PutTable("lang_en", "Home", "{\"btn_craft\": " + Entry("Build") + "}");
  PutTable("lang_en", "all", "{\"yes\": " + Entry("Yes") + "}");

  LocalizationCtl& home = Load("Home");
  EXPECT_EQ(home.Get("btn_craft"), "Build");
  EXPECT_EQ(home.Get("yes"), "Yes");
  Load("Battle");  // no table of its own
  EXPECT_EQ(Msg::Get("yes"), "Yes") << "a key only in \"all\" is found in every scene";

  // Holds back stderr for both failed lookups. A missing key is no error for Get: it returns the
  // key and logs a warning, so plain text can be passed where a key is expected.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Msg::Get("btn_craft"), "btn_craft") << "the other scene's key is unknown here";
  EXPECT_EQ(Msg::Get("Retry?"), "Retry?") << "a text that is no key comes back unchanged";
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[warning] key: Retry? doesn't exist! please check it"), std::string::npos)
      << log;
}

TEST_F(LocalizationFixture, GetArrSplitsListEntriesAndThrowsForAMissingKey) {
  // After parsing, a comma with a line break stands in three places, which gives four parts. The
  // third is empty because two separators follow each other, and "Win, again" stays whole because
  // its comma is followed by a space.
  PutTable("lang_en", "all",
           "{\"tips\": " + Entry("Aim high,\\nFire,\\n,\\nWin, again", 1) +
               ", \"one\": " + Entry("Single") + "}");
  Load("Home");
  EXPECT_EQ(Msg::GetArr("tips"), (std::vector<std::string>{"Aim high", "Fire", "", "Win, again"}))
      << "split at a comma and a line break only, empty entries kept";
  // An entry that is no list comes back as a list of one.
  EXPECT_EQ(Msg::GetArr("one"), std::vector<std::string>{"Single"});
  try {
    // Unlike Get, which falls back to the key, GetArr throws.
    Msg::GetArr("tipz");
    FAIL() << "expected an exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "key: tipz doesn't exist! please check it");
  }
}

TEST_F(LocalizationFixture, BrokenTablesAreRefusedWithWhatIsWrong) {
  struct Case {
    const char* what;
    const char* homeTable;  // null: none
    const char* allTable;
    const char* message;
  };
  // The first table is valid in itself and clashes only with the shared one. The other cases have
  // no scene table, so the fault can only lie in "all".
  const Case cases[] = {
      {"a key in both tables", R"({"yes": {"type": 0, "Data": "Yep"}})",
       R"({"yes": {"type": 0, "Data": "Yes"}})", "key: yes"},
      {"not JSON", nullptr, R"({"yes": )", "Localization/lang_en/all"},
      {"an entry without text", nullptr, R"({"yes": {"type": 0}})", "yes"},
      {"an unknown type", nullptr, R"({"yes": {"type": 7, "Data": "Yes"}})", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the tables of the case before; its Home table would otherwise stay and be loaded
    // with this case's shared one.
    fs::remove_all(root / "Localization");
    if (c.homeTable)
      PutTable("lang_en", "Home", c.homeTable);
    PutTable("lang_en", "all", c.allTable);
    try {
      // The controller reads its tables while the scene is being built, so the exception comes out
      // of LoadScene itself and not out of a later lookup.
      engine.scenes().LoadScene("Home");
      ADD_FAILURE() << "expected an exception";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST_F(LocalizationFixture, WithoutAnyTableOrControllerLookupsFailNamingTheKey) {
  // Written for its side effect: PutTable sets the root, and the device language is English, so no
  // table fits.
  PutTable("lang_ja", "all", "{}");  // a root with no English tables at all
  // Loading without tables succeeds; it is the lookup that throws. With no table at all, Get does
  // not fall back to returning the key.
  Load("Home");
  EXPECT_THROW(Msg::Get("yes"), std::logic_error);

  engine.scenes().activeScene().Destroy(engine.scenes().activeScene().Get("Localization"));
  // After the frame, Instance is null instead of pointing at the destroyed controller, and a
  // lookup throws an error that names the key.
  engine.RunFrame();
  EXPECT_EQ(LocalizationCtl::Instance(), nullptr);
  try {
    Msg::Get("yes");
    FAIL() << "expected an exception";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("yes"), std::string::npos) << error.what();
  }
}

TEST_F(LocalizationFixture, PackagedTablesHoldTheSharedKeysInBothLanguages) {
  PackagedText::ClearRoot();
  for (const char* lang : {"lang_en", "lang_ja"}) {
    SCOPED_TRACE(lang);
    auto table = LoadLocalizationTable(std::string("Localization/") + lang + "/all");
    // Has to be an ASSERT, because the table is dereferenced below.
    ASSERT_TRUE(table.has_value());
    for (const char* key : {LKey::YES, LKey::NO, LKey::CANCEL, LKey::OK, MsgConst::E_DEFAULT}) {
      ASSERT_TRUE(table->count(key)) << key;
      EXPECT_FALSE(table->at(key).Data.empty()) << key;
    }
    EXPECT_NE(table->at(MsgConst::E_MAINTENANCE_WITH_TIME).Data.find("{0}"), std::string::npos);
  }
}

TEST_F(LocalizationFixture, TextTransGUIFillsItsTextFromTheKeyWhenCreated) {
  PutTable("lang_en", "all", "{\"yes\": " + Entry("Yes") + ", \"no\": " + Entry("No") + "}");
  Load("Home");
  Scene& scene = engine.scenes().activeScene();
  // Text is added before TextTransGUI, which looks for it as soon as it is created. "layout text"
  // is there to be overwritten, so the check shows that the key's text has replaced it.
  GameObject& label = scene.Instantiate(
      [](GameObject& object) {
        object.AddComponent<Text>().SetText("layout text");
        object.AddComponent<TextTransGUI>("yes");
      },
      "Label");
  EXPECT_EQ(label.GetComponent<Text>()->text(), "Yes");
  label.GetComponent<TextTransGUI>()->SetTextByKey("no");
  EXPECT_EQ(label.GetComponent<Text>()->text(), "No");

  GameObject& plain = scene.CreateObject("Plain");
  plain.AddComponent<Text>().SetText("kept");
  // Without a key the component leaves the text alone until SetTextByKey is called.
  plain.AddComponent<TextTransGUI>();
  EXPECT_EQ(plain.GetComponent<Text>()->text(), "kept") << "no key: the text stays";

  try {
    // The object has no Text, so the exception already comes out of AddComponent.
    scene.CreateObject("Bare").AddComponent<TextTransGUI>("yes");
    FAIL() << "expected an exception";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "text component must be added");
  }
}
