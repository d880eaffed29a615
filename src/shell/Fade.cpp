/*
 * Runs at most one timed fade and pushes its range to the cover graphic. FadeIn and FadeOut both
 * go through Begin, which replaces the current run; LateUpdate then calls Step until the end time
 * has passed and Finish sets the final range and calls the action.
 */
#include "shell/Fade.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "shell/IFade.h"
#include "shell/SpriteAnimation.h"

void Fade::Awake() {
  sceneStart_ = engine::Time::Get().time();
  if (fade)
    cutoutRange = fade->Range();
}

void Fade::FadeIn(double time, std::function<void()> action) {
  Begin(true, time, std::move(action));
}

void Fade::FadeOut(double time, std::function<void()> action) {
  Begin(false, time, std::move(action));
}

void Fade::Begin(bool covering, double time, std::function<void()> action) {
  // Written as a negated comparison so that NaN is rejected too.
  if (!(time >= 0.0))
    throw std::invalid_argument(fmt::format("Fade: time must not be negative: {}", time));
  run_.reset();
  ApplyRange(covering ? 0.0f : 1.0f);
  // ApplyRange has just put the range at its starting end, so this is 1 in both directions and the
  // run lasts the full time.
  double left = covering ? 1.0 - cutoutRange : cutoutRange;
  run_ = Run{covering, time, SceneTime() + time * left, std::move(action)};
  Step(SceneTime());
}

void Fade::SetRange(float value) {
  if (!(value >= 0.0f && value <= 1.0f))
    throw std::invalid_argument(fmt::format("Fade: range must be within [0, 1]: {}", value));
  ApplyRange(value);
}

void Fade::ActivateAnim(bool isOn) {
  if (imgLoading)
    imgLoading->SetActive(isOn);
  if (spriteAnimation)
    spriteAnimation->active = isOn;
}

void Fade::LateUpdate() {
  Step(SceneTime());
}

void Fade::Step(double t) {
  if (!run_)
    return;
  // A zero time finishes at once, inside Begin, which also avoids dividing by zero below.
  if (t > run_->end || run_->time <= 0.0) {
    Finish();
    return;
  }
  // With time 2, end 10 and t 9.5, left is 0.25: the range is 0.75 when covering and 0.25 when
  // uncovering.
  double left = (run_->end - t) / run_->time;
  ApplyRange(static_cast<float>(run_->covering ? 1.0 - left : left));
}

void Fade::Finish() {
  ApplyRange(run_->covering ? 1.0f : 0.0f);
  // The action is moved out and the run cleared before the call, so the action can start another
  // fade that is not wiped afterwards.
  std::function<void()> action = std::move(run_->action);
  run_.reset();
  if (action)
    action();
}

void Fade::ApplyRange(float value) {
  cutoutRange = std::clamp(value, 0.0f, 1.0f);
  if (fade)
    fade->SetRange(cutoutRange);
}

double Fade::SceneTime() const {
  return engine::Time::Get().time() - sceneStart_;
}
