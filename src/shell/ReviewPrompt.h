// The review request: a small in-game prompt with two answers. Once the player answered
// either way, it never shows again (the answer is kept in the preferences).
#pragma once

#include <functional>

#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Prefs;
class Text;
}  // namespace engine

class ReviewPrompt : public engine::Component {
 public:
  static constexpr const char* KEY_REVIEW_ANSWERED = "KEY_REVIEW_ANSWERED";
  static constexpr int ANSWER_RATE = 1;
  static constexpr int ANSWER_DECLINE = 2;
  static constexpr const char* MSG_JA = "Crystal Siegeを楽しんでいますか？ぜひ評価をお願いします。";
  static constexpr const char* MSG_EN = "Enjoying Crystal Siege? Would you rate it?";

  // Set by the layout.
  engine::GameObject* panel = nullptr;  // hidden until requested
  engine::Text* description = nullptr;
  engine::Button* btnRate = nullptr;
  engine::Text* rateTxt = nullptr;
  engine::Button* btnDecline = nullptr;
  engine::Text* declineTxt = nullptr;
  // The preferences (null: engine::Prefs::Get()).
  engine::Prefs* prefs = nullptr;
  // Runs when the player chose to rate (the store page, where there is one).
  std::function<void()> onRate;

  // Whether a stage victory asks for a review: a first clear of a wave-5 or wave-10 stage.
  static bool ShouldRequest(bool isFirstClear, int wave);

  // Shows the prompt unless the player has answered it before.
  void Request();
  bool isShowing() const;
  bool answered() const;

  void Awake() override;

 private:
  void Answer(int answer);
  void SetTexts();
  engine::Prefs& Prefs() const;
};
