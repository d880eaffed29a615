/*
 * Builds animation state machines and steps them through time. The controller resolves clip, state
 * and parameter names to indices as they are added, so clips come before their states, and states
 * and parameters before the transitions using them. The animator holds the changing part:
 * parameter values, current state and clip time. A step moves the time, sends the events it
 * passed, then tries transitions. Event handlers may change the state or the controller meanwhile,
 * so the code compares entries_ before and after sending.
 */
#include "platform/core/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

// Float clip times against summed double frame times.
constexpr double kSlack = 1e-6;

[[noreturn]] void Fail(std::string_view what, std::string_view name) {
  throw std::invalid_argument(std::string(what) + ": '" + std::string(name) + "'");
}

template <class T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  auto it = std::find_if(items.begin(), items.end(), [&](const T& i) { return i.name == name; });
  return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

const char* TypeName(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool ? "bool" : "trigger";
}

}  // namespace

// ---- AnimatorController ----

void AnimatorController::AddClip(AnimationClip clip) {
  if (IndexByName(clips_, clip.name) >= 0)
    Fail("duplicate animation clip", clip.name);
  // Written as a negation so that NaN is rejected too.
  if (!(clip.length >= 0.0f))
    Fail("animation clip with a negative length", clip.name);
  // At least one frame keeps the last index used by currentFrame from going below 0.
  clip.frameCount = std::max(clip.frameCount, 1);
  // FireEventsBetween walks the list as stored, so this order is the sending order; events at
  // equal times keep the order they were given in.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  clips_.push_back(std::move(clip));
}

void AnimatorController::AddState(std::string name, std::string_view clipName, float speed) {
  // The any-state name is reserved, because AddTransition reads it as a wildcard and such a state
  // could never be a source.
  if (IndexByName(states_, name) >= 0 || name == kAnyState)
    Fail("duplicate animator state", name);
  int clip = ClipIndex(clipName);
  states_.push_back({std::move(name), clip, speed < 0.0f ? 0.0f : speed});
  if (defaultState_ < 0)
    defaultState_ = 0;
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  AddParameter(std::move(name), AnimatorParameterType::Bool, defaultValue);
}

void AnimatorController::AddTrigger(std::string name) {
  AddParameter(std::move(name), AnimatorParameterType::Trigger, false);
}

void AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      bool defaultValue) {
  if (IndexByName(parameters_, name) >= 0)
    Fail("duplicate animator parameter", name);
  parameters_.push_back({std::move(name), type, defaultValue});
}

void AnimatorController::AddTransition(const AnimatorTransition& t) {
  Transition compiled{t.from == kAnyState ? kFromAnyState : StateIndex(t.from),
                      StateIndex(t.to),
                      {},
                      t.hasExitTime,
                      t.exitTime,
                      t.canTransitionToSelf};
  for (const AnimatorCondition& c : t.conditions)
    compiled.conditions.push_back({ParameterIndex(c.parameter), c.value});
  // Without either, nothing would hold the transition back and its source state would be left on
  // the first step.
  if (compiled.conditions.empty() && !compiled.hasExitTime)
    Fail("animator transition without condition or exit time", t.from + " -> " + t.to);
  transitions_.push_back(std::move(compiled));
}

int AnimatorController::StateIndex(std::string_view name) const {
  int index = IndexByName(states_, name);
  if (index < 0)
    Fail("unknown animator state", name);
  return index;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  int index = IndexByName(parameters_, name);
  if (index < 0)
    Fail("unknown animator parameter", name);
  return index;
}

int AnimatorController::ClipIndex(std::string_view name) const {
  int index = IndexByName(clips_, name);
  if (index < 0)
    Fail("unknown animation clip", name);
  return index;
}

const AnimationClip& AnimatorController::Clip(std::string_view name) const {
  return clips_[ClipIndex(name)];
}

// ---- Animator ----

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

// Handlers registered with On and the animator's speed survive the change.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = -1;
  // Counted even when no state is entered below, so a step that is sending events notices that its
  // clip is no longer current.
  ++entries_;
  if (!controller_)
    return;
  for (const auto& p : controller_->parameters())
    values_.push_back(p.defaultValue);
  if (controller_->defaultState() >= 0)
    Enter(controller_->defaultState(), 0.0f);
}

const AnimatorController& Animator::Controller(std::string_view forName) const {
  if (!controller_)
    Fail("animator has no controller, asked for", forName);
  return *controller_;
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  const AnimatorController& c = Controller(name);
  int index = c.ParameterIndex(name);
  AnimatorParameterType actual = c.parameters()[index].type;
  if (actual != type)
    Fail(std::string("animator parameter is a ") + TypeName(actual) + ", not a " + TypeName(type),
         name);
  return index;
}

void Animator::SetBool(std::string_view name, bool value) {
  values_[Parameter(name, AnimatorParameterType::Bool)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  return values_[Parameter(name, AnimatorParameterType::Bool)];
}

// The trigger stays set over later steps until a transition that names it is taken, ResetTrigger
// clears it or the controller is replaced.
void Animator::SetTrigger(std::string_view name) {
  values_[Parameter(name, AnimatorParameterType::Trigger)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  values_[Parameter(name, AnimatorParameterType::Trigger)] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return values_[Parameter(name, AnimatorParameterType::Trigger)];
}

// Asks no transition and leaves the triggers alone. With 0.5 on a 2 s clip the time starts at 1 s:
// events before that are skipped, and one exactly there goes out with the next step.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  Enter(Controller(stateName).StateIndex(stateName), normalizedTime);
}

const std::string& Animator::currentStateName() const {
  static const std::string kNone;
  return state_ < 0 ? kNone : controller_->states()[state_].name;
}

float Animator::normalizedTime() const {
  if (state_ < 0)
    return 0.0f;
  float length = controller_->ClipOf(state_).length;
  // A clip without length counts as finished at once, which also avoids dividing by zero.
  return length > 0.0f ? static_cast<float>(time_ / length) : 1.0f;
}

int Animator::currentFrame() const {
  if (state_ < 0)
    return 0;
  const AnimationClip& clip = controller_->ClipOf(state_);
  double n = normalizedTime();
  // A loop keeps the fraction and other clips stop at the end. With 4 frames, 2.5 gives frame 2
  // when looping; otherwise it becomes 1.0, whose frame 4 is cut to 3 below.
  n = clip.loop ? n - std::floor(n) : std::min(n, 1.0);
  return std::min(static_cast<int>(n * clip.frameCount), clip.frameCount - 1);
}

void Animator::On(std::string eventName, std::function<void()> handler) {
  handlers_[std::move(eventName)].push_back(std::move(handler));
}

void Animator::LateUpdate() {
  Advance(static_cast<float>(Time::Get().deltaTime()));
}

void Animator::Advance(float seconds) {
  if (state_ < 0)
    return;
  auto keep = controller_;  // a handler may swap the controller
  unsigned entry = entries_;
  double from = time_;
  time_ += static_cast<double>(seconds) * speed_ * controller_->states()[state_].speed;
  // Events in (from, to]; right after entering a state, also those at the entry time.
  FireEventsBetween(from + (eventsFromEntry_ ? -kSlack : kSlack), time_ + kSlack);
  // If a handler entered a state, that state gets its own first step before transitions are tried.
  if (entries_ == entry)
    TryTransitions();
}

// Entering the current state again counts as an entry too, which comparing state_ alone would
// miss.
void Animator::Enter(int state, float normalizedTime) {
  state_ = state;
  time_ = static_cast<double>(normalizedTime) * controller_->ClipOf(state).length;
  eventsFromEntry_ = true;
  ++entries_;
}

// Sends the events after `from` up to and including `to`, both in clip time that runs on over the
// loops. For a 1 s loop with an event at 0.25, going from 0.9 to 2.3 visits passes 0 to 2 and
// sends it at 1.25 and 2.25. A step's window ends where the next begins, so no event is lost or
// doubled between them.
void Animator::FireEventsBetween(double from, double to) {
  const AnimationClip& clip = controller_->ClipOf(state_);
  unsigned entry = entries_;
  bool looping = clip.loop && clip.length > 0.0f;
  double length = clip.length;
  // Right after entering at 0, `from` lies slightly below zero; the clamp keeps that from starting
  // at pass -1.
  double firstPass = looping ? std::floor(std::max(from, 0.0) / length) : 0.0;
  double lastPass = looping ? std::floor(to / length) : 0.0;
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& event : clip.events) {
      // Once a handler has changed the state, the rest of this clip's events are dropped.
      // Returning here also leaves eventsFromEntry_ as Enter set it, so the new state still sends
      // its entry events.
      if (FireIfPassed(event, pass * length + event.time, from, to) && entries_ != entry)
        return;
    }
  }
  eventsFromEntry_ = false;
}

bool Animator::FireIfPassed(const AnimationEvent& event, double at, double from, double to) {
  bool passed = at > from && at <= to;
  if (passed)
    Dispatch(event.name);
  return passed;
}

// Everyone listening gets the event, even when an earlier handler has already changed the state.
void Animator::Dispatch(const std::string& name) {
  // Copies: a handler may register handlers or add components.
  if (auto it = handlers_.find(name); it != handlers_.end()) {
    auto handlers = it->second;
    for (const auto& handler : handlers)
      handler();
  }
  std::vector<IAnimationEventReceiver*> receivers;
  for (const auto& component : gameObject().components())
    if (auto* r = dynamic_cast<IAnimationEventReceiver*>(component.get()))
      receivers.push_back(r);
  for (IAnimationEventReceiver* receiver : receivers)
    receiver->OnAnimationEvent(name);
}

bool Animator::TryTransitions() {
  const auto& all = controller_->transitions();
  // Two rounds over the same list give any-state transitions priority. The first that holds ends
  // the search, so a step takes at most one.
  for (int from : {AnimatorController::kFromAnyState, state_}) {
    for (const auto& transition : all) {
      if (transition.from != from || !Holds(transition))
        continue;
      Take(transition);
      return true;
    }
  }
  return false;
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
  bool fromAny = t.from == AnimatorController::kFromAnyState;
  // Otherwise a bool that stays true would restart the state on every step.
  if (fromAny && t.to == state_ && !t.canTransitionToSelf)
    return false;
  // The time includes finished loops, so an exit time of 0.9 still holds at 1.2, and one of 2.5
  // waits until the middle of the third pass.
  if (t.hasExitTime && normalizedTime() < t.exitTime)
    return false;
  // With no conditions this is true, leaving the decision to the exit time.
  return std::all_of(t.conditions.begin(), t.conditions.end(),
                     [this](const auto& c) { return values_[c.parameter] == c.value; });
}

// Clears just the triggers this transition names; others stay set for later steps. The new state
// starts at 0, so time past the exit point is not carried over.
void Animator::Take(const AnimatorController::Transition& t) {
  for (const auto& c : t.conditions)
    if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
      values_[c.parameter] = false;
  Enter(t.to, 0.0f);
}

}  // namespace engine
