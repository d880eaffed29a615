// The entry scene's sequence: sign in, pass the settings' maintenance and version gates, read
// the player's backend documents (creating any missing field with its default), copy the
// player's numbers into PlayerObserver, write the levels and fortress slot 0 locally, make sure a
// unit production exists, then move on to the home scene. Whatever stops it ends on a message
// dialog whose "OK" reloads "Start" after a short wait; an exception leaves an error dialog
// without a button.
#pragma once

#include <optional>
#include <string>

#include "backend/protocol/Value.h"
#include "platform/Backend.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"

class DialogWidget;
struct SettingDoc;
struct UserDoc;

class StartGameCtl : public engine::Component {
 public:
  static constexpr const char* OK_LABEL = "OK";
  // Seconds of game time between "OK" and the reload.
  static constexpr double RELOAD_DELAY = 2.0;

  // Set by the layout.
  DialogWidget* dialogWidget = nullptr;
  // The version the settings' gate checks: this build's unless a test sets another.
  std::string appVersion;

  StartGameCtl();

  void Start() override;

  // The message that stops the start, or nullopt once the player's data is ready.
  engine::Task<std::optional<std::string>> PrepareLoading();
  // Reads the status then the user document, writes back the fields they lack, and fills the
  // player record and the local records from them.
  engine::Task<void> FetchDataOrCreateDefaultAsync();
  // Merges the missing fields into the status document, then into the user document.
  engine::Task<void> SetDefaultDiffValue(engine::FieldMap statusDiffDict,
                                         engine::FieldMap userDiffDict);
  // The level record and fortress slot 0 from the user document.
  static void SaveJson(const UserDoc& userDoc);
  // The maintenance text for a maintenance ending at `end`, as seen at `now`: with the end time
  // while it has not passed, without once it has (or when there is none). Both are instants and
  // compare as such; the time is shown as " HH:mm" of the device's local time.
  static std::string MaintenanceMessage(std::optional<backend::Timestamp> end,
                                        backend::Timestamp now);
  // Where a finished start goes: "Home", or the stage select in a game without a home scene.
  static const char* NextSceneName();

  void Init() {}
  void EndTransition() {}

 private:
  engine::Task<void> RunAsync();
  // The version gate's message for `appVersion`; nullopt to go on.
  static std::optional<std::string> VersionMessage(const SettingDoc& setting,
                                                   const std::string& appVersion);
  // Pays the stage rewards an earlier run could not, adding them to the player record; a
  // failure is logged and left for the next round.
  static engine::Task<void> PayUnpaidRewardsAsync();
  void OpenReloadDialog(const std::string& message);
  void OpenErrorDialog();
};
