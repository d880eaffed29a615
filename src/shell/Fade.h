// Animates the scene cover: covers (FadeIn) or uncovers (FadeOut) the screen over a time, and
// switches the looping loading animation shown while the screen is covered.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/Component.h"

class IFade;
class SpriteAnimation;

namespace engine {
class GameObject;
}

class Fade : public engine::Component {
 public:
  // Set by the layout.
  IFade* fade = nullptr;                       // the cover graphic
  engine::GameObject* imgLoading = nullptr;    // the loading image
  SpriteAnimation* spriteAnimation = nullptr;  // animates the loading image

  // 0: screen fully visible, 1: fully covered.
  float cutoutRange = 0.0f;

  // No fade is running.
  bool IsCompleted() const { return !run_; }

  // Covers the screen: range from 0 up to 1 over `time` seconds of game time, then `action`.
  // A fade still running is stopped and its action never runs. Throws std::invalid_argument
  // for a negative or NaN time.
  void FadeIn(double time, std::function<void()> action = {});
  // Uncovers the screen: range from 1 down to 0 over `time`, then `action`.
  void FadeOut(double time, std::function<void()> action = {});
  // Sets the range at once; throws std::invalid_argument outside [0, 1].
  void SetRange(float value);
  void ActivateAnim(bool isOn);

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Run {
    bool covering;
    double time;
    double end;  // on SceneTime()
    std::function<void()> action;
  };

  void Begin(bool covering, double time, std::function<void()> action);
  void Step(double t);
  void Finish();
  void ApplyRange(float value);
  // Scaled game time since the scene was loaded.
  double SceneTime() const;

  std::optional<Run> run_;
  double sceneStart_ = 0.0;
};
