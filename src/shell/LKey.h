// Keys of the labels, names and descriptions in the text tables.
#pragma once

// Gives each text-table key a named constant, so that a mistyped label in code fails to compile
// instead of missing at lookup. Each string is its constant's name in lower case, for example
// BTN_SAVE is "btn_save", and the string is what has to match the tables. The keys are grouped by
// the screen or kind of thing they label, and ALL gathers them again in the same order for checks
// that loop over the tables. The constants are plain `const char*`, so `==` between two of them
// compares addresses; compare the contents through std::string_view or strcmp.
struct LKey {
  // General
  static constexpr const char* YES = "yes";
  static constexpr const char* NO = "no";
  static constexpr const char* CANCEL = "cancel";
  // A key is not yet a label: DialogBtnDto::Name expects text that is already localized, so a
  // dialog button needs this key's text looked up before the DTO is filled.
  static constexpr const char* OK = "ok";
  static constexpr const char* COST = "cost";
  static constexpr const char* STATUS_HEALTH = "status_health";

  // Unit names and descriptions
  static constexpr const char* NAME_BARBARIAN = "name_barbarian";
  // This is the cannon among the units. The cannon among the blocks is NAME_CANNON_WEAPON, with a
  // string of its own, because both live in one key space and a shared "name_cannon" would give
  // them the same text.
  static constexpr const char* NAME_CANNON = "name_cannon";
  static constexpr const char* NAME_GIANT = "name_giant";
  static constexpr const char* NAME_HEALER = "name_healer";
  static constexpr const char* NAME_NINJA = "name_ninja";
  static constexpr const char* NAME_BOMBER = "name_bomber";
  static constexpr const char* NAME_BLOCKER = "name_blocker";
  static constexpr const char* NAME_KNIGHT = "name_knight";
  // The eight descriptions follow the eight unit names in the same order and differ from them only
  // in the prefix: "name_giant" goes with "desc_giant". Only the naming ties a pair together, so a
  // new unit needs both constants, and both entries in ALL.
  static constexpr const char* DESC_BARBARIAN = "desc_barbarian";
  static constexpr const char* DESC_CANNON = "desc_cannon";
  static constexpr const char* DESC_GIANT = "desc_giant";
  static constexpr const char* DESC_HEALER = "desc_healer";
  static constexpr const char* DESC_NINJA = "desc_ninja";
  static constexpr const char* DESC_BOMBER = "desc_bomber";
  static constexpr const char* DESC_BLOCKER = "desc_blocker";
  static constexpr const char* DESC_KNIGHT = "desc_knight";

  // Block names and descriptions
  static constexpr const char* NAME_SAND = "name_sand";
  static constexpr const char* NAME_WOOD = "name_wood";
  static constexpr const char* NAME_BRICK = "name_brick";
  static constexpr const char* NAME_COPPER = "name_copper";
  static constexpr const char* NAME_ROCK = "name_rock";
  static constexpr const char* NAME_IRON = "name_iron";
  static constexpr const char* NAME_SAPPHIRE = "name_sapphire";
  static constexpr const char* NAME_DIAMOND = "name_diamond";
  static constexpr const char* NAME_GEL = "name_gel";
  // The suffix keeps this block apart from the cannon unit, whose keys are "name_cannon" and
  // "desc_cannon". Dropping it here would make the block show the unit's text.
  static constexpr const char* NAME_CANNON_WEAPON = "name_cannon_weapon";
  static constexpr const char* NAME_BOWGUN = "name_bowgun";
  static constexpr const char* NAME_HEDGEHOG = "name_hedgehog";
  // A separate key from NAME_IRON, although it begins with the same letters: keys have to be
  // matched whole, since a prefix match on "name_iron" would also catch "name_iron_trap".
  static constexpr const char* NAME_IRON_TRAP = "name_iron_trap";
  static constexpr const char* NAME_ROCKET_LAUNCHER = "name_rocket_launcher";
  static constexpr const char* NAME_MUD = "name_mud";
  static constexpr const char* NAME_POISON = "name_poison";
  static constexpr const char* NAME_MAGNET = "name_magnet";
  // The block descriptions repeat the order of the seventeen block names above, from sand to
  // magnet, so the two runs can be compared side by side when a block is added or removed.
  static constexpr const char* DESC_SAND = "desc_sand";
  static constexpr const char* DESC_WOOD = "desc_wood";
  static constexpr const char* DESC_BRICK = "desc_brick";
  static constexpr const char* DESC_COPPER = "desc_copper";
  static constexpr const char* DESC_ROCK = "desc_rock";
  static constexpr const char* DESC_IRON = "desc_iron";
  static constexpr const char* DESC_SAPPHIRE = "desc_sapphire";
  static constexpr const char* DESC_DIAMOND = "desc_diamond";
  static constexpr const char* DESC_GEL = "desc_gel";
  static constexpr const char* DESC_CANNON_WEAPON = "desc_cannon_weapon";
  static constexpr const char* DESC_BOWGUN = "desc_bowgun";
  static constexpr const char* DESC_HEDGEHOG = "desc_hedgehog";
  static constexpr const char* DESC_IRON_TRAP = "desc_iron_trap";
  static constexpr const char* DESC_ROCKET_LAUNCHER = "desc_rocket_launcher";
  static constexpr const char* DESC_MUD = "desc_mud";
  static constexpr const char* DESC_POISON = "desc_poison";
  static constexpr const char* DESC_MAGNET = "desc_magnet";

  // Other levelled things
  static constexpr const char* NAME_CRYSTAL = "name_crystal";
  // The one name in this group without a description: there are four NAME_ keys here but three
  // DESC_ keys. Code that swaps the "name_" prefix for "desc_" would arrive at
  // "desc_mini_crystal", which is not a key in this list.
  static constexpr const char* NAME_MINI_CRYSTAL = "name_mini_crystal";
  static constexpr const char* NAME_BUILDING_MATERIALS = "name_building_materials";
  static constexpr const char* NAME_UNIT_PRODUCTION = "name_unit_production";
  static constexpr const char* DESC_CRYSTAL = "desc_crystal";
  static constexpr const char* DESC_BUILDING_MATERIALS = "desc_building_materials";
  static constexpr const char* DESC_UNIT_PRODUCTION = "desc_unit_production";

  // Home buttons
  static constexpr const char* BTN_BATTLE_ONLINE = "btn_battle_online";
  static constexpr const char* BTN_PRACTICE = "btn_practice";
  static constexpr const char* BTN_CRAFT = "btn_craft";
  // Unit production has several keys that are easy to mix up: this one is for the home button,
  // NAME_UNIT_PRODUCTION and DESC_UNIT_PRODUCTION belong to the levelled thing, and
  // UNIT_PRODUCTION_TROOPS and UNIT_PRODUCTION_LIST stand under production. Each has its own
  // string, so changing the wording of one leaves the others as they were.
  static constexpr const char* BTN_UNIT_PRODUCTION = "btn_unit_production";
  static constexpr const char* BTN_UPGRADE = "btn_upgrade";
  static constexpr const char* BTN_RANKING = "btn_ranking";
  static constexpr const char* BTN_NEWS = "btn_news";
  static constexpr const char* BTN_SETTING = "btn_setting";

  // Production and upgrades
  static constexpr const char* UNIT_PRODUCTION_TROOPS = "unit_production_troops";
  static constexpr const char* UNIT_PRODUCTION_LIST = "unit_production_list";
  // The three upgrade titles mirror the three groups of levelled things above: units, blocks and
  // the rest. A fourth group would need its own title here.
  static constexpr const char* UPGRADE_TITLE_UNIT = "upgrade_title_unit";
  static constexpr const char* UPGRADE_TITLE_BLOCK = "upgrade_title_block";
  static constexpr const char* UPGRADE_TITLE_OTHER = "upgrade_title_other";

  // Ranking and news
  static constexpr const char* RANKING_TITLE = "ranking_title";
  static constexpr const char* NEWS_TITLE = "news_title";
  static constexpr const char* NEWS_VICTORY = "news_victory";
  static constexpr const char* NEWS_DEFEAT = "news_defeat";
  // The ages run from the coarsest unit to the finest, ending with a text that names no unit. Each
  // unit is a complete key of its own, so a language can order the words of each phrase as it
  // needs.
  static constexpr const char* NEWS_DAYS_AGO = "news_days_ago";
  static constexpr const char* NEWS_HOURS_AGO = "news_hours_ago";
  static constexpr const char* NEWS_MINUTES_AGO = "news_minutes_ago";
  static constexpr const char* NEWS_JUST_NOW = "news_just_now";

  // Settings
  static constexpr const char* SETTING_TITLE = "setting_title";
  static constexpr const char* SETTING_SOUND = "setting_sound";
  static constexpr const char* SETTING_HELP = "setting_help";
  static constexpr const char* SETTING_LANGUAGE = "setting_language";
  static constexpr const char* SETTING_LISENCE = "setting_lisence";
  // The suffix names the language being labelled, not the language of the table: both keys belong
  // in each table, so that either language can be offered whichever one is in use.
  static constexpr const char* LANGUAGE_JA = "language_ja";
  static constexpr const char* LANGUAGE_EN = "language_en";

  // Help
  static constexpr const char* HELP_TITLE_WHEN_THEY_INVADE = "help_title_when_they_invade";
  // Help texts come in pairs, a title followed by its content, with the same ending:
  // "help_title_rule" goes with "help_content_rule". There are seven such pairs. Nothing but the
  // shared ending links the halves, so rename or remove them together.
  static constexpr const char* HELP_CONTENT_WHEN_THEY_INVADE = "help_content_when_they_invade";
  static constexpr const char* HELP_TITLE_RULE = "help_title_rule";
  static constexpr const char* HELP_CONTENT_RULE = "help_content_rule";
  static constexpr const char* HELP_TITLE_STAR = "help_title_star";
  static constexpr const char* HELP_CONTENT_STAR = "help_content_star";
  static constexpr const char* HELP_TITLE_FIRE = "help_title_fire";
  static constexpr const char* HELP_CONTENT_FIRE = "help_content_fire";
  static constexpr const char* HELP_TITLE_WHEN_ONLINE_BATTLE = "help_title_when_online_battle";
  static constexpr const char* HELP_CONTENT_WHEN_ONLINE_BATTLE = "help_content_when_online_battle";
  static constexpr const char* HELP_TITLE_MANY_WARRIOR = "help_title_many_warrior";
  static constexpr const char* HELP_CONTENT_MANY_WARRIOR = "help_content_many_warrior";
  static constexpr const char* HELP_TITLE_GIANT_HEALER = "help_title_giant_healer";
  static constexpr const char* HELP_CONTENT_GIANT_HEALER = "help_content_giant_healer";

  // Editor and battle buttons
  static constexpr const char* BTN_SAVE = "btn_save";
  static constexpr const char* BTN_NO_SAVE = "btn_no_save";
  static constexpr const char* BTN_DELETE_ALL = "btn_delete_all";
  static constexpr const char* BTN_SELF_BATTLE = "btn_self_battle";
  static constexpr const char* BTN_BLOCK_INFO = "btn_block_info";
  static constexpr const char* BTN_TRASHBOX = "btn_trashbox";
  // The button's label only. The text for a battle that ended this way is RESULT_REASON_SURRENDER,
  // kept separate so that a command and an explanation can be worded differently.
  static constexpr const char* BTN_SURRENDER = "btn_surrender";

  // Battle result
  static constexpr const char* RESULT_TITLE_VICTORY = "result_title_victory";
  static constexpr const char* RESULT_TITLE_DEFEAT = "result_title_defeat";
  static constexpr const char* RESULT_NEW_RECORD = "result_new_record";
  static constexpr const char* RESULT_WAIT_FOR_COMPLETION = "result_wait_for_completion";
  // The BTN_ prefix tells the kind of text and not the screen: it also appears among the home,
  // editor and battle buttons. All of these share one key space, so a new button's name must be
  // unused in the other groups too.
  static constexpr const char* BTN_STAGE_SELECT = "btn_stage_select";
  static constexpr const char* BTN_NEXT_STAGE = "btn_next_stage";
  static constexpr const char* BTN_RETRY = "btn_retry";
  static constexpr const char* BTN_BACK_TO_HOME = "btn_back_to_home";
  static constexpr const char* RESULT_REASON_TIME_UP = "result_reason_time_up";
  static constexpr const char* RESULT_REASON_ARMY_LOST = "result_reason_army_lost";
  static constexpr const char* RESULT_REASON_SURRENDER = "result_reason_surrender";
  static constexpr const char* RESULT_GOLD_LABEL = "result_gold_label";
  // The two OPENING_ keys stand in the result group without its prefix, so a search for "result_"
  // does not find them. In ALL they follow RESULT_GOLD_LABEL on a line of their own.
  static constexpr const char* OPENING_GOAL = "opening_goal";
  static constexpr const char* OPENING_SKIP = "opening_skip";

  // Online profile dialog
  static constexpr const char* BATTLE_PROFILE_INPUT_DIALOG_NAME =
      "battle_profile_input_dialog_name";

  // Hints
  static constexpr const char* HINT_DESTROY_CRYSTAL = "hint_destroy_crystal";
  static constexpr const char* HINT_SHOOT = "hint_shoot";
  static constexpr const char* HINT_KINTOUN = "hint_kintoun";
  static constexpr const char* HINT_UNLOCK_NEW_UNIT = "hint_unlock_new_unit";
  static constexpr const char* HINT_RULE_VICTORY = "hint_rule_victory";
  static constexpr const char* HINT_UNIT_PRODUCTION = "hint_unit_production";
  static constexpr const char* HINT_GIANT_BULLET = "hint_giant_bullet";
  // A key added here or in any group above must also be entered by hand in ALL below. The compiler
  // does not notice an omission: the constant still works, but a check that loops over ALL passes
  // it by. ALL has to stay after the keys, because its initializer can only use members already
  // declared. Its size comes from the initializer, so no count needs changing, and the second
  // `const` in its type keeps the entries from being pointed elsewhere.
  static constexpr const char* HINT_SEARCH_LEVEL = "hint_search_level";

  // Every key above, for checks over the tables.
  // clang-format off
  static constexpr const char* const ALL[] = {
      YES, NO, CANCEL, OK, COST, STATUS_HEALTH,
      NAME_BARBARIAN, NAME_CANNON, NAME_GIANT, NAME_HEALER, NAME_NINJA, NAME_BOMBER,
      NAME_BLOCKER, NAME_KNIGHT, DESC_BARBARIAN, DESC_CANNON, DESC_GIANT, DESC_HEALER,
      DESC_NINJA, DESC_BOMBER, DESC_BLOCKER, DESC_KNIGHT,
      NAME_SAND, NAME_WOOD, NAME_BRICK, NAME_COPPER, NAME_ROCK, NAME_IRON, NAME_SAPPHIRE,
      NAME_DIAMOND, NAME_GEL, NAME_CANNON_WEAPON, NAME_BOWGUN, NAME_HEDGEHOG, NAME_IRON_TRAP,
      NAME_ROCKET_LAUNCHER, NAME_MUD, NAME_POISON, NAME_MAGNET, DESC_SAND, DESC_WOOD,
      DESC_BRICK, DESC_COPPER, DESC_ROCK, DESC_IRON, DESC_SAPPHIRE, DESC_DIAMOND, DESC_GEL,
      DESC_CANNON_WEAPON, DESC_BOWGUN, DESC_HEDGEHOG, DESC_IRON_TRAP, DESC_ROCKET_LAUNCHER,
      DESC_MUD, DESC_POISON, DESC_MAGNET,
      NAME_CRYSTAL, NAME_MINI_CRYSTAL, NAME_BUILDING_MATERIALS, NAME_UNIT_PRODUCTION,
      DESC_CRYSTAL, DESC_BUILDING_MATERIALS, DESC_UNIT_PRODUCTION,
      BTN_BATTLE_ONLINE, BTN_PRACTICE, BTN_CRAFT, BTN_UNIT_PRODUCTION, BTN_UPGRADE,
      BTN_RANKING, BTN_NEWS, BTN_SETTING,
      UNIT_PRODUCTION_TROOPS, UNIT_PRODUCTION_LIST, UPGRADE_TITLE_UNIT, UPGRADE_TITLE_BLOCK,
      UPGRADE_TITLE_OTHER,
      RANKING_TITLE, NEWS_TITLE, NEWS_VICTORY, NEWS_DEFEAT, NEWS_DAYS_AGO, NEWS_HOURS_AGO,
      NEWS_MINUTES_AGO, NEWS_JUST_NOW,
      SETTING_TITLE, SETTING_SOUND, SETTING_HELP, SETTING_LANGUAGE, SETTING_LISENCE,
      LANGUAGE_JA, LANGUAGE_EN,
      HELP_TITLE_WHEN_THEY_INVADE, HELP_CONTENT_WHEN_THEY_INVADE, HELP_TITLE_RULE,
      HELP_CONTENT_RULE, HELP_TITLE_STAR, HELP_CONTENT_STAR, HELP_TITLE_FIRE,
      HELP_CONTENT_FIRE, HELP_TITLE_WHEN_ONLINE_BATTLE, HELP_CONTENT_WHEN_ONLINE_BATTLE,
      HELP_TITLE_MANY_WARRIOR, HELP_CONTENT_MANY_WARRIOR, HELP_TITLE_GIANT_HEALER,
      HELP_CONTENT_GIANT_HEALER,
      BTN_SAVE, BTN_NO_SAVE, BTN_DELETE_ALL, BTN_SELF_BATTLE, BTN_BLOCK_INFO, BTN_TRASHBOX,
      BTN_SURRENDER,
      RESULT_TITLE_VICTORY, RESULT_TITLE_DEFEAT, RESULT_NEW_RECORD, RESULT_WAIT_FOR_COMPLETION,
      BTN_STAGE_SELECT, BTN_NEXT_STAGE, BTN_RETRY, BTN_BACK_TO_HOME,
      RESULT_REASON_TIME_UP, RESULT_REASON_ARMY_LOST, RESULT_REASON_SURRENDER, RESULT_GOLD_LABEL,
      OPENING_GOAL, OPENING_SKIP,
      BATTLE_PROFILE_INPUT_DIALOG_NAME,
      HINT_DESTROY_CRYSTAL, HINT_SHOOT, HINT_KINTOUN, HINT_UNLOCK_NEW_UNIT, HINT_RULE_VICTORY,
      HINT_UNIT_PRODUCTION, HINT_GIANT_BULLET, HINT_SEARCH_LEVEL,
  };
  // clang-format on
};
