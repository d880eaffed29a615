/*
 * Drives values over time and keeps the list of running tweens. A shortcut or To() wraps a getter
 * and a setter in a PropertyTween, and Add() stores it; FrameUpdate then calls Advance, which
 * serves the delay, captures the start value once and writes eased blends through the setter until
 * Finish. Ending a tween only marks it killed, and Sweep takes it off the list after the walk, so
 * callbacks can start or kill tweens without disturbing the loop. Manager and handles share
 * ownership, so a handle may outlive its tween's run.
 */
#include "platform/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

// Float delays and durations against summed double frame times.
constexpr double kSlack = 1e-6;

// The two-product form gives exactly a at k = 0 and b at k = 1; an ease that overshoots past 1
// extrapolates beyond b.
float Blend(float a, float b, float k) {
  return a * (1.0f - k) + b * k;
}
Vector3 Blend(Vector3 a, Vector3 b, float k) {
  return {Blend(a.x, b.x, k), Blend(a.y, b.y, k), Blend(a.z, b.z, k)};
}

// A tween of any value that can be read, written and blended.
template <class T>
class PropertyTween final : public Tween {
 public:
  PropertyTween(std::function<T()> get, std::function<void(T)> set, T end, float duration)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

 private:
  // With `from`, a given end of 0 and a current value of 5 run from 0 to 5. A second call would
  // overwrite these ends, which is why the base class goes through CaptureOnce.
  void Capture(bool from) override {
    T current = get_();
    if (from) {
      start_ = end_;
      end_ = current;
    } else {
      start_ = current;
    }
  }
  void Apply(float k) override { set_(Blend(start_, end_, k)); }

  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_;
};

}  // namespace

// ---- Tween ----

void Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
}

void Tween::SetLink(const GameObject& object) {
  // Holds the object's lifetime token weakly, so the tween doesn't keep it alive. The separate
  // linked_ flag is needed because an empty weak_ptr also reports expired.
  link_ = object.lifetime();
  linked_ = true;
}

void Tween::Kill(bool complete) {
  if (!IsActive()) {
    killed_ = true;
    return;
  }
  if (complete) {
    // A tween killed during its delay has no start value yet, and a From tween hasn't swapped its
    // ends, so Finish would write the wrong value without this.
    CaptureOnce();
    Finish();
  } else {
    killed_ = true;
  }
}

void Tween::Restart() {
  if (!IsActive())
    return;
  // The start value from the first run is kept and written back, not read again; a tween still in
  // its delay has nothing to put back.
  if (captured_)
    Apply(0.0f);
  waited_ = 0.0;
  elapsed_ = 0.0;
  delayServed_ = false;
  playing_ = true;
}

void Tween::Advance(double seconds) {
  if (!IsActive()) {
    killed_ = true;
    return;
  }
  // Paused time counts towards neither the delay nor the elapsed time, as ServeDelay isn't
  // reached.
  if (!playing_ || !ServeDelay(seconds))
    return;
  elapsed_ += seconds;
  bool finite = loops_ >= 0;
  // The slack saves a stray extra frame: six steps of 1/60 s sum to about 0.1, a hair under 0.1f
  // (about 0.1000000015). A zero duration ends at once, even when looping forever, which also
  // keeps ProgressAt from dividing by zero.
  if (duration_ <= 0.0f || (finite && elapsed_ + kSlack >= double(duration_) * loops_)) {
    Finish();
    return;
  }
  Apply(Evaluate(ease_, ProgressAt(elapsed_)));
}

bool Tween::ServeDelay(double& seconds) {
  if (!delayServed_) {
    waited_ += seconds;
    if (waited_ + kSlack < delay_)
      return false;
    // Hands the time left over from the delay to the caller: with a delay of 0.5 and steps of 0.2,
    // the third step reaches 0.6 and plays 0.1. The max covers a delay that ended within the
    // slack, where the difference is slightly negative.
    seconds = std::max(0.0, waited_ - delay_);
    delayServed_ = true;
  }
  CaptureOnce();
  return true;
}

void Tween::CaptureOnce() {
  if (captured_)
    return;
  captured_ = true;
  Capture(from_);
}

// For a duration of 2 and 3.5 elapsed, loop is 1 and t is 0.75; Yoyo plays odd loops backwards and
// returns 0.25.
float Tween::ProgressAt(double elapsed) const {
  double loop = std::floor(elapsed / duration_);
  float t = static_cast<float>((elapsed - loop * duration_) / duration_);
  bool backwards = loopType_ == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1;
  return backwards ? 1.0f - t : t;
}

float Tween::FinalProgress() const {
  // Two Yoyo loops go out and back, so they end at the start value. An endless tween that is
  // killed with `complete` ends at 1.
  bool endsBackwards = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
  return endsBackwards ? 0.0f : 1.0f;
}

void Tween::Finish() {
  // Marked first, so the setter and the callback already see the tween as inactive, and a Kill
  // from inside them can't finish it twice.
  killed_ = true;
  Apply(Evaluate(ease_, FinalProgress()));
  // Moved into a local so the callable stays alive while it runs, even if it sets a new OnComplete
  // on this tween.
  if (auto callback = std::move(onComplete_))
    callback();
}

// ---- TweenHandle ----

TweenHandle& TweenHandle::SetEase(Ease ease) {
  return Forward([&](Tween& t) { t.SetEase(ease); });
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  return Forward([&](Tween& t) { t.SetDelay(seconds); });
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  return Forward([&](Tween& t) { t.SetLoops(loops, type); });
}
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
  return Forward([&](Tween& t) { t.SetIgnoreTimeScale(ignore); });
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  return Forward([&](Tween& t) { t.OnComplete(std::move(callback)); });
}
TweenHandle& TweenHandle::SetLink(const GameObject& object) {
  return Forward([&](Tween& t) { t.SetLink(object); });
}
TweenHandle& TweenHandle::SetTarget(const void* target) {
  return Forward([&](Tween& t) { t.SetTarget(target); });
}
TweenHandle& TweenHandle::From() {
  return Forward([](Tween& t) { t.From(); });
}

void TweenHandle::Kill(bool complete) {
  if (tween_)
    tween_->Kill(complete);
}
void TweenHandle::Pause() {
  if (tween_)
    tween_->Pause();
}
void TweenHandle::Play() {
  if (tween_)
    tween_->Play();
}
void TweenHandle::Restart() {
  if (tween_)
    tween_->Restart();
}

// ---- TweenManager ----

TweenHandle TweenManager::Add(std::shared_ptr<Tween> tween) {
  (walking_ ? incoming_ : tweens_).push_back(tween);
  // The list holds its own copy of the pointer. During a walk that list is incoming_, because
  // growing tweens_ would invalidate the iterators of the loop in FrameUpdate.
  return TweenHandle(std::move(tween));
}

TweenHandle TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end,
                             float duration) {
  return Add(std::make_shared<PropertyTween<float>>(std::move(get), std::move(set), end, duration));
}

TweenHandle TweenManager::To(std::function<Vector3()> get, std::function<void(Vector3)> set,
                             Vector3 end, float duration) {
  return Add(
      std::make_shared<PropertyTween<Vector3>>(std::move(get), std::move(set), end, duration));
}

TweenHandle TweenManager::FromTo(float from, float to, float duration,
                                 std::function<void(float)> set) {
  // The getter returns a constant, so the capture after the delay yields `from` whatever the
  // setter has written.
  return To([from] { return from; }, std::move(set), to, duration);
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
  return KillWhere([target](const Tween& t) { return t.target() == target; }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenManager::KillWhere(const std::function<bool(const Tween&)>& match, bool complete) {
  // A snapshot: completing a tween may start others, which this call leaves alone.
  std::vector<std::shared_ptr<Tween>> all(tweens_);
  all.insert(all.end(), incoming_.begin(), incoming_.end());
  int killed = 0;
  for (const auto& tween : all) {
    // Checked again for each tween, since an earlier one's OnComplete may have killed it; such a
    // tween isn't counted.
    if (!tween->IsActive() || !match(*tween))
      continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

std::size_t TweenManager::activeCount() const {
  std::size_t count = 0;
  for (const auto* list : {&tweens_, &incoming_})
    for (const auto& tween : *list)
      count += tween->IsActive() ? 1 : 0;
  return count;
}

void TweenManager::FrameUpdate() {
  const Time& time = Time::Get();
  struct Walk {
    TweenManager& manager;
    // A destructor, so the flag is reset even if a setter or callback throws; otherwise new tweens
    // would keep piling up in incoming_.
    ~Walk() {
      manager.walking_ = false;
      manager.Sweep();
    }
  } walk{*this};
  walking_ = true;
  for (const auto& tween : tweens_)
    tween->Advance(tween->ignoresTimeScale() ? time.unscaledDeltaTime() : time.deltaTime());
}

void TweenManager::Sweep() {
  // Newcomers are appended after the purge, so one killed before it ever moved stays until the
  // next sweep; activeCount leaves it out meanwhile.
  std::erase_if(tweens_, [](const auto& tween) { return !tween->IsActive(); });
  for (auto& tween : incoming_)
    tweens_.push_back(std::move(tween));
  incoming_.clear();
}

// ---- Shortcuts ----

namespace {

TweenManager& Manager() {
  return Engine::Current().GetSystem<TweenManager>();
}

// Pairs a getter with its setter as member pointers, so one helper serves world and local
// properties alike.
struct VectorProperty {
  Vector3 (Transform::*get)() const;
  void (Transform::*set)(Vector3);
};
constexpr VectorProperty kPosition{&Transform::position, &Transform::SetPosition};
constexpr VectorProperty kLocalPosition{&Transform::localPosition, &Transform::SetLocalPosition};
constexpr VectorProperty kLocalScale{&Transform::localScale, &Transform::SetLocalScale};

struct AngleProperty {
  float (Transform::*get)() const;
  void (Transform::*set)(float);
};
constexpr AngleProperty kRotation{&Transform::rotationZ, &Transform::SetRotationZ};
constexpr AngleProperty kLocalRotation{&Transform::localRotationZ, &Transform::SetLocalRotationZ};

// The tween's lambdas hold a bare reference to the transform; the link makes the tween inactive
// once the object's lifetime token expires, before Advance would call them.
TweenHandle OnTransform(Transform& transform, TweenHandle tween) {
  return tween.SetTarget(&transform).SetLink(transform.gameObject());
}

TweenHandle VectorTween(Transform& t, VectorProperty p, Vector3 to, float duration) {
  return OnTransform(t, Manager().To([&t, p] { return (t.*p.get)(); },
                                     [&t, p](Vector3 v) { (t.*p.set)(v); }, to, duration));
}

// Tweens one axis of a vector property, leaving the other axes as they are at each step.
TweenHandle AxisTween(Transform& t, VectorProperty p, float Vector3::*axis, float to,
                      float duration) {
  auto get = [&t, p, axis] { return (t.*p.get)().*axis; };
  auto set = [&t, p, axis](float value) {
    // Read afresh at each step, so DoMoveX and DoMoveY can run on one transform together.
    Vector3 v = (t.*p.get)();
    v.*axis = value;
    (t.*p.set)(v);
  };
  return OnTransform(t, Manager().To(get, set, to, duration));
}

// The angle is a plain number: going from 350 to 10 turns back through 340 degrees, not forward
// through 20.
TweenHandle AngleTween(Transform& t, AngleProperty p, float to, float duration) {
  return OnTransform(t, Manager().To([&t, p] { return (t.*p.get)(); },
                                     [&t, p](float v) { (t.*p.set)(v); }, to, duration));
}

}  // namespace

// Each step sets the world position, so the path holds even if the parent moves; DoLocalMove is
// carried along with the parent.
TweenHandle DoMove(Transform& t, Vector3 to, float duration) {
  return VectorTween(t, kPosition, to, duration);
}
TweenHandle DoMoveX(Transform& t, float to, float duration) {
  return AxisTween(t, kPosition, &Vector3::x, to, duration);
}
TweenHandle DoMoveY(Transform& t, float to, float duration) {
  return AxisTween(t, kPosition, &Vector3::y, to, duration);
}
TweenHandle DoLocalMove(Transform& t, Vector3 to, float duration) {
  return VectorTween(t, kLocalPosition, to, duration);
}
TweenHandle DoLocalMoveX(Transform& t, float to, float duration) {
  return AxisTween(t, kLocalPosition, &Vector3::x, to, duration);
}
TweenHandle DoLocalMoveY(Transform& t, float to, float duration) {
  return AxisTween(t, kLocalPosition, &Vector3::y, to, duration);
}
TweenHandle DoScale(Transform& t, Vector3 to, float duration) {
  return VectorTween(t, kLocalScale, to, duration);
}
TweenHandle DoScale(Transform& t, float to, float duration) {
  return VectorTween(t, kLocalScale, {to, to, to}, duration);
}
TweenHandle DoRotateZ(Transform& t, float toDegrees, float duration) {
  return AngleTween(t, kRotation, toDegrees, duration);
}
TweenHandle DoLocalRotateZ(Transform& t, float toDegrees, float duration) {
  return AngleTween(t, kLocalRotation, toDegrees, duration);
}
TweenHandle DoFloat(float from, float to, float duration, std::function<void(float)> set) {
  return Manager().FromTo(from, to, duration, std::move(set));
}
TweenHandle DoFloat(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration) {
  return Manager().To(std::move(get), std::move(set), to, duration);
}
// Matches the address that OnTransform set as target; DoFloat tweens have none unless the caller
// sets it.
int KillTweensOf(const Transform& transform, bool complete) {
  return Manager().KillTweensOf(&transform, complete);
}

}  // namespace engine
