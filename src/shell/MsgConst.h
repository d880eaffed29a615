// Keys of the messages in the text tables: errors and dialog texts.
#pragma once

struct MsgConst {
  // Errors
  static constexpr const char* E_DEFAULT = "E_DEFAULT";
  static constexpr const char* E_MAINTENANCE = "E_MAINTENANCE";
  static constexpr const char* E_MAINTENANCE_WITH_TIME = "E_MAINTENANCE_WITH_TIME";
  static constexpr const char* E_APP_VERSION_WAIT = "E_APP_VERSION_WAIT";
  static constexpr const char* E_APP_VERSION_UPDATE = "E_APP_VERSION_UPDATE";
  static constexpr const char* E_SAVE = "E_SAVE";
  // The backend cannot be reached; the game starts over.
  static constexpr const char* E_OFFLINE = "E_OFFLINE";

  // Online profile dialog
  static constexpr const char* BATTLE_PROFILE_INPUT_DIALOG_DESC =
      "battle_profile_input_dialog_desc";
  static constexpr const char* BATTLE_PROFILE_INPUT_DIALOG_ERROR =
      "battle_profile_input_dialog_error";
  static constexpr const char* MSG_GO_TO_ONLINE_BATTLE = "msg_go_to_online_battle";

  // Editor and battle dialogs
  static constexpr const char* DIALOG_MSG_SAVE = "dialog_msg_save";
  static constexpr const char* DIALOG_MSG_DELETE_ALL = "dialog_msg_delete_all";
  static constexpr const char* DIALOG_MSG_SELF_BATTLE = "dialog_msg_self_battle";
  static constexpr const char* DIALOG_MSG_SURRENDER = "dialog_msg_surrender";

  // Every key above, for checks over the tables.
  // clang-format off
  static constexpr const char* const ALL[] = {
      E_DEFAULT, E_MAINTENANCE, E_MAINTENANCE_WITH_TIME, E_APP_VERSION_WAIT,
      E_APP_VERSION_UPDATE, E_SAVE, E_OFFLINE,
      BATTLE_PROFILE_INPUT_DIALOG_DESC, BATTLE_PROFILE_INPUT_DIALOG_ERROR,
      MSG_GO_TO_ONLINE_BATTLE,
      DIALOG_MSG_SAVE, DIALOG_MSG_DELETE_ALL, DIALOG_MSG_SELF_BATTLE, DIALOG_MSG_SURRENDER,
  };
  // clang-format on
};
