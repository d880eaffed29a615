// Moves between the game's scenes behind the full-screen cover, keeping the back-stack.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

class Fade;

namespace engine {
class SceneLoadOperation;
}

class SceneTransitionManager : public engine::Component {
 public:
  static constexpr const char* SCENE_START = "Start";
  static constexpr const char* SCENE_HOME = "Home";
  static constexpr const char* SCENE_STAGE_SELECT = "StageSelect";
  static constexpr const char* SCENE_BATTLE = "Battle";
  static constexpr const char* SCENE_BATTLE_ONLINE = "BattleOnline";
  static constexpr const char* SCENE_SELF_BATTLE = "SelfBattle";
  static constexpr const char* SCENE_CRAFT = "Craft";
  static constexpr const char* SCENE_FORMATION = "Formation";

  static constexpr double FADE_IN_TIME = 0.5;
  static constexpr double FADE_OUT_TIME = 0.5;
  static constexpr std::array<const char*, 2> STAGE_SELECT_BACK_STACK = {SCENE_HOME,
                                                                         SCENE_STAGE_SELECT};
  static constexpr const char* DefaultSceneForBack = SCENE_HOME;

  // The scene's cover; when the layout leaves it unset, the Fade on this object.
  Fade* fade = nullptr;

  void GoBattle() { Close(SCENE_BATTLE, false); }
  void GoBattleOnline() { Close(SCENE_BATTLE_ONLINE, false); }
  void GoSelfBattle() { Close(SCENE_SELF_BATTLE, false); }
  void GoCraft() { Close(SCENE_CRAFT, false); }
  void GoHome() { Close(SCENE_HOME, false); }
  void GoStart() { Close(SCENE_START, false); }
  void GoFormation() { Close(SCENE_FORMATION, false); }
  void GoStageSelect() { Close(SCENE_STAGE_SELECT, false); }
  // The stack becomes ["Home"] and "StageSelect" is loaded.
  void GoStageSelectAsNewStack();
  // The scene on top of the back-stack, popped; "Home" when the stack is empty.
  void GoBack();
  // The active scene again, without touching the stack.
  void ReloadNoStack();

  // Starts loading `sceneName` (throws std::invalid_argument for an unknown one) and leaves
  // the current scene behind the cover.
  void Close(const std::string& sceneName, bool isNoStack);
  // Covers the screen and activates the loaded scene once the cover is complete and the load
  // has reached 0.9.
  engine::Task<void> CloseCommon(std::shared_ptr<engine::SceneLoadOperation> op);
  // Keeps the screen covered, with the loading animation, until `task` ends, then uncovers it
  // and calls `callback` when it is fully open. An exception from `task` ends Open with it and
  // leaves the cover up.
  engine::Task<void> Open(engine::Task<void> task, std::function<void()> callback = {});

  void Awake() override;

 private:
  Fade& RequireFade() const;
  void Leave(std::shared_ptr<engine::SceneLoadOperation> op);
};
