// Object tags.
#pragma once

// Gives object tags one shared spelling as compile-time strings; StartScene tags its camera from
// here. Each value equals the name of its constant, and the struct holds no state.
struct TagName {
  static constexpr const char* Untagged = "Untagged";
  static constexpr const char* Respawn = "Respawn";
  static constexpr const char* Finish = "Finish";
  static constexpr const char* EditorOnly = "EditorOnly";
  static constexpr const char* MainCamera = "MainCamera";
  static constexpr const char* Player = "Player";
  static constexpr const char* GameController = "GameController";
  static constexpr const char* FxTemporaire = "FxTemporaire";
  static constexpr const char* MiniCrystal = "MiniCrystal";
  static constexpr const char* Crystal = "Crystal";
  static constexpr const char* Healer = "Healer";
};
