// Tweens: a value driven from its current state to a target over time along an ease,
// with delay, loops and kill; the TweenManager system advances them every frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ease.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace engine {

class GameObject;
class Transform;

enum class LoopType { Restart, Yoyo };

// The timing core shared by every kind of tween; the kind supplies Capture and Apply.
class Tween {
 public:
  explicit Tween(float duration) : duration_(duration < 0.0f ? 0.0f : duration) {}
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  void SetEase(Ease ease) { ease_ = ease; }
  void SetDelay(float seconds) { delay_ = seconds < 0.0f ? 0.0f : seconds; }
  // Plays `loops` times (-1: forever, 0 counts as 1); Yoyo plays every other loop backwards.
  void SetLoops(int loops, LoopType type);
  void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }
  void OnComplete(std::function<void()> callback) { onComplete_ = std::move(callback); }
  // Killed silently once `object` is destroyed.
  void SetLink(const GameObject& object);
  void SetTarget(const void* target) { target_ = target; }
  // Swaps the ends: runs from the given target value to the value found at start.
  void From() { from_ = true; }

  // Stops the tween for good; with `complete` it first jumps to its end and calls OnComplete.
  void Kill(bool complete = false);
  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }
  // Back to the start value and the beginning of the delay, playing.
  void Restart();

  bool IsActive() const { return !killed_ && !LinkExpired(); }
  bool IsPlaying() const { return playing_ && IsActive(); }
  const void* target() const { return target_; }
  bool ignoresTimeScale() const { return ignoreTimeScale_; }

  // Moves the tween on by `seconds` of its clock.
  void Advance(double seconds);

 protected:
  // Reads the start value from the target (after the delay).
  virtual void Capture(bool from) = 0;
  // Writes the value at eased progress `k` (0 start, 1 end; may overshoot).
  virtual void Apply(float k) = 0;

 private:
  bool LinkExpired() const { return linked_ && link_.expired(); }
  // Serves the delay; true once it is over (the start value is then captured).
  bool ServeDelay(double& seconds);
  void CaptureOnce();
  float ProgressAt(double elapsed) const;
  float FinalProgress() const;
  void Finish();

  float duration_;
  float delay_ = 0.0f;
  Ease ease_ = Ease::OutQuad;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool ignoreTimeScale_ = false;
  bool from_ = false;
  bool playing_ = true;
  bool delayServed_ = false;
  bool captured_ = false;
  bool killed_ = false;
  bool linked_ = false;
  double waited_ = 0.0;   // seconds of the delay served
  double elapsed_ = 0.0;  // seconds played since the start, all loops
  std::weak_ptr<void> link_;
  const void* target_ = nullptr;
  std::function<void()> onComplete_;
};

// A shared reference to a tween with fluent setters; a stale or empty handle is harmless.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> tween) : tween_(std::move(tween)) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetIgnoreTimeScale(bool ignore = true);
  TweenHandle& OnComplete(std::function<void()> callback);
  TweenHandle& SetLink(const GameObject& object);
  TweenHandle& SetTarget(const void* target);
  TweenHandle& From();

  void Kill(bool complete = false);
  void Pause();
  void Play();
  void Restart();
  bool IsActive() const { return tween_ && tween_->IsActive(); }
  bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }
  explicit operator bool() const { return IsActive(); }

 private:
  template <class Fn>
  TweenHandle& Forward(Fn&& fn) {
    if (tween_)
      fn(*tween_);
    return *this;
  }

  std::shared_ptr<Tween> tween_;
};

// Advances every tween once per frame, after the components' Update, with the scaled frame time
// (or the unscaled one for tweens that ignore the time scale). A tween made during that walk
// (say in an OnComplete) first moves on the next frame.
class TweenManager : public EngineSystem {
 public:
  TweenHandle Add(std::shared_ptr<Tween> tween);

  // Tweens a value read by `get` and written by `set` to `end`.
  TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end,
                 float duration);
  TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                 float duration);
  // Tweens between two fixed values, handing each step to `set`.
  TweenHandle FromTo(float from, float to, float duration, std::function<void(float)> set);

  // Kills the tweens whose target is `target` (a transform for the Do helpers); returns how many.
  int KillTweensOf(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  std::size_t activeCount() const;

  void FrameUpdate() override;

 private:
  int KillWhere(const std::function<bool(const Tween&)>& match, bool complete);
  void Sweep();

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> incoming_;
  bool walking_ = false;
};

// Shortcuts on the running engine's TweenManager. Tweens on a transform are targeted at it and
// linked to its object. Rotations interpolate the angle in degrees, without wrapping.
TweenHandle DoMove(Transform& transform, Vector3 to, float duration);
TweenHandle DoMoveX(Transform& transform, float to, float duration);
TweenHandle DoMoveY(Transform& transform, float to, float duration);
TweenHandle DoLocalMove(Transform& transform, Vector3 to, float duration);
TweenHandle DoLocalMoveX(Transform& transform, float to, float duration);
TweenHandle DoLocalMoveY(Transform& transform, float to, float duration);
TweenHandle DoScale(Transform& transform, Vector3 to, float duration);
TweenHandle DoScale(Transform& transform, float to, float duration);
TweenHandle DoRotateZ(Transform& transform, float toDegrees, float duration);
TweenHandle DoLocalRotateZ(Transform& transform, float toDegrees, float duration);
TweenHandle DoFloat(float from, float to, float duration, std::function<void(float)> set);
TweenHandle DoFloat(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
int KillTweensOf(const Transform& transform, bool complete = false);

}  // namespace engine
