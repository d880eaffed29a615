// The packaged text tables of both languages, read by the game's own parser: the languages
// agree, a scene's table never repeats a shared key, and every key the code names has a text.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/core/PackagedText.h"
#include "shell/LKey.h"
#include "shell/LocalizationCtl.h"
#include "shell/LocalizationTable.h"
#include "shell/MsgConst.h"
#include "shell/SceneTransitionManager.h"

namespace {

using STM = SceneTransitionManager;

constexpr const char* LANGS[] = {LocalizationCtl::LANG_EN, LocalizationCtl::LANG_JA};
// A scene's name is also the name of its table. A scene left out here would have its texts checked
// by none of these tests.
constexpr const char* SCENES[] = {STM::SCENE_START,         STM::SCENE_HOME,
                                  STM::SCENE_STAGE_SELECT,  STM::SCENE_BATTLE,
                                  STM::SCENE_BATTLE_ONLINE, STM::SCENE_SELF_BATTLE,
                                  STM::SCENE_CRAFT,         STM::SCENE_FORMATION};

// The shared table comes first, then one table for each scene.
std::vector<std::string> TableNames() {
  std::vector<std::string> names{LocalizationCtl::TABLE_ALL};
  names.insert(names.end(), std::begin(SCENES), std::end(SCENES));
  return names;
}

LocalizationTable LoadPackaged(const std::string& lang, const std::string& table) {
  // Goes back to the shipped folder, in case an earlier test in the same process has set another
  // root.
  engine::PackagedText::ClearRoot();
  std::optional<LocalizationTable> loaded =
      LoadLocalizationTable("Localization/" + lang + "/" + table);
  // ASSERT_TRUE cannot be used in a function that returns a value. A missing table is recorded as
  // a failure and an empty one returned, so the comparisons can go on and list its keys.
  EXPECT_TRUE(loaded.has_value()) << lang << "/" << table << " is missing";
  return loaded.value_or(LocalizationTable{});
}

// The keys of `table` that `other` holds too (`inOther`) or lacks.
std::set<std::string> KeysOf(const LocalizationTable& table, const LocalizationTable& other,
                             bool inOther) {
  std::set<std::string> keys;
  // Keys are unique, so count gives 0 or 1. With `table` holding a and b, and `other` holding b,
  // `inOther` true gives b and false gives a.
  for (const auto& [key, trans] : table)
    if (other.count(key) == (inOther ? 1u : 0u))
      keys.insert(key);
  return keys;
}

// The placeholders ({0}, {1}, ...) of a text, each as often as it occurs.
std::multiset<std::string> Placeholders(const std::string& text) {
  // Static, so the pattern is compiled once for all texts. It wants digits between the braces, so
  // {name} does not count.
  static const std::regex placeholder(R"(\{\d+\})");
  // A multiset ignores the order, which may differ between languages, but keeps repeats: "{0} of
  // {0}" does not equal "{0}".
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

}  // namespace

TEST(LocalizationTables, BothLanguagesHoldTheSameKeysWithTheSameKindAndPlaceholders) {
  for (const std::string& name : TableNames()) {
    SCOPED_TRACE(name);
    LocalizationTable en = LoadPackaged(LocalizationCtl::LANG_EN, name);
    LocalizationTable ja = LoadPackaged(LocalizationCtl::LANG_JA, name);
    // Comparing the key sets with an empty one makes gtest print the stray keys themselves when it
    // fails.
    EXPECT_EQ(KeysOf(en, ja, false), std::set<std::string>{}) << "only in English";
    EXPECT_EQ(KeysOf(ja, en, false), std::set<std::string>{}) << "only in Japanese";
    for (const auto& [key, english] : en) {
      auto japanese = ja.find(key);
      // Already reported above as only in English; there is no Japanese entry to compare with.
      if (japanese == ja.end())
        continue;
      EXPECT_FALSE(english.Data.empty()) << key;
      EXPECT_FALSE(japanese->second.Data.empty()) << key;
      EXPECT_EQ(english.type, japanese->second.type) << key;
      EXPECT_EQ(Placeholders(english.Data), Placeholders(japanese->second.Data)) << key;
    }
  }
}

// Such a repeat would be more than untidy: LocalizationCtl refuses to load a scene whose table
// shares a key with the common one.
TEST(LocalizationTables, NoSceneTableRepeatsASharedKey) {
  for (const char* lang : LANGS) {
    LocalizationTable shared = LoadPackaged(lang, LocalizationCtl::TABLE_ALL);
    for (const char* scene : SCENES) {
      SCOPED_TRACE(std::string(lang) + "/" + scene);
      EXPECT_EQ(KeysOf(LoadPackaged(lang, scene), shared, true), std::set<std::string>{})
          << "in the scene table and in \"all\"";
    }
  }
}

TEST(LocalizationTables, EveryKeyTheCodeNamesHasATextInBothLanguages) {
  std::vector<std::string> named(std::begin(LKey::ALL), std::end(LKey::ALL));
  named.insert(named.end(), std::begin(MsgConst::ALL), std::end(MsgConst::ALL));
  // A set drops duplicates, so it is smaller than the list as soon as two constants hold the same
  // key.
  ASSERT_EQ(std::set<std::string>(named.begin(), named.end()).size(), named.size())
      << "a key is named twice";

  for (const char* lang : LANGS) {
    SCOPED_TRACE(lang);
    LocalizationTable texts;
    // Pools all tables of a language, because a key constant does not say which table holds it.
    // The check is therefore that some table has the text, not that the scene using it does.
    for (const std::string& name : TableNames())
      for (auto& [key, trans] : LoadPackaged(lang, name))
        texts.emplace(key, trans);
    for (const std::string& key : named) {
      // Ends the test at the first missing key, because at() would throw for it on the next line
      // and again below.
      ASSERT_TRUE(texts.count(key)) << key << " has no text";
      EXPECT_FALSE(texts.at(key).Data.empty()) << key;
    }
    struct Formatted {
      const char* key;
      std::multiset<std::string> placeholders;
    };
    // The languages agreeing with each other is not enough here, as both could lack {0}. The plain
    // maintenance message expects none, so a {0} in it fails as well.
    const Formatted formatted[] = {
        {MsgConst::E_MAINTENANCE_WITH_TIME, {"{0}"}},
        {LKey::RANKING_TITLE, {"{0}"}},
        {MsgConst::E_MAINTENANCE, {}},
    };
    for (const Formatted& f : formatted)
      EXPECT_EQ(Placeholders(texts.at(f.key).Data), f.placeholders) << f.key;
  }
}
