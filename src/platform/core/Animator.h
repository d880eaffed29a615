// Sprite animation state machines: clips with named events, states, bool and trigger parameters
// and transitions (AnimatorController, shared data built by code), and the Animator component
// that runs one controller on an object and sends the clips' events to it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

struct AnimationEvent {
  std::string name;
  float time = 0.0f;  // seconds into the clip
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = false;
  int frameCount = 1;  // sprite-sheet frames spread evenly over the length
  std::vector<AnimationEvent> events = {};
};

enum class AnimatorParameterType { Bool, Trigger };

// Holds when the bool parameter equals `value`, or when the trigger parameter is set.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

inline constexpr std::string_view kAnyState = "Any State";

struct AnimatorTransition {
  std::string from;  // a state name, or kAnyState
  std::string to;
  std::vector<AnimatorCondition> conditions = {};
  // With exit time the transition waits until the state's normalized time reaches exitTime.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // Lets an any-state transition re-enter the state it leads to.
  bool canTransitionToSelf = false;
};

class AnimatorController {
 public:
  struct State {
    std::string name;
    int clip;
    float speed;
  };
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    bool defaultValue;
  };
  struct Condition {
    int parameter;
    bool value;
  };
  struct Transition {
    int from;  // kFromAnyState for any state
    int to;
    std::vector<Condition> conditions;
    bool hasExitTime;
    float exitTime;
    bool canTransitionToSelf;
  };
  static constexpr int kFromAnyState = -1;

  // Building; names are unique per kind, and every name used must already exist.
  // Errors throw std::invalid_argument naming the offending value.
  void AddClip(AnimationClip clip);
  // The first state added is the default state.
  void AddState(std::string name, std::string_view clipName, float speed = 1.0f);
  void AddBool(std::string name, bool defaultValue = false);
  void AddTrigger(std::string name);
  // Any-state transitions are tried before the current state's, each in the order added.
  void AddTransition(const AnimatorTransition& transition);
  void SetDefaultState(std::string_view name) { defaultState_ = StateIndex(name); }

  // Reading; unknown names throw std::invalid_argument naming them.
  int StateIndex(std::string_view name) const;
  int ParameterIndex(std::string_view name) const;
  const AnimationClip& Clip(std::string_view name) const;
  const AnimationClip& ClipOf(int state) const { return clips_[states_[state].clip]; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }

 private:
  int ClipIndex(std::string_view name) const;
  void AddParameter(std::string name, AnimatorParameterType type, bool defaultValue);

  std::vector<AnimationClip> clips_;
  std::vector<State> states_;
  std::vector<Parameter> parameters_;
  std::vector<Transition> transitions_;
  int defaultState_ = -1;
};

// Implemented by components that want the animation events of their object's Animator.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};

// Runs a controller in LateUpdate, after every Update and FixedUpdate of the frame, so the
// parameters set anywhere in the frame are seen at once. Each step advances the state's time by
// the scaled frame delta, sends the events passed over (each once per pass of the clip, in time
// order, every loop of a looping clip, an event at 0 right after entering), then takes the first
// transition that holds, consuming its triggers. Events go to the handlers registered with On,
// then to every IAnimationEventReceiver component of the object.
class Animator : public Component {
 public:
  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

  // Replaces the controller, resets the parameters and enters its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Unknown parameters, and parameters of the other type, throw std::invalid_argument.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Enters a state now (throws std::invalid_argument naming an unknown state).
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // The state's name; empty without a controller or states.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Time in the state over the clip length; its whole part counts the loops done.
  float normalizedTime() const;
  // The sprite-sheet frame of the clip at the current time.
  int currentFrame() const;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }

  void On(std::string eventName, std::function<void()> handler);

  // Moves the state machine on by `seconds` of game time.
  void Advance(float seconds);
  void LateUpdate() override;

 private:
  const AnimatorController& Controller(std::string_view forName) const;
  int Parameter(std::string_view name, AnimatorParameterType type) const;
  void Enter(int state, float normalizedTime);
  void FireEventsBetween(double from, double to);
  bool FireIfPassed(const AnimationEvent& event, double at, double from, double to);
  void Dispatch(const std::string& name);
  bool TryTransitions();
  bool Holds(const AnimatorController::Transition& transition) const;
  void Take(const AnimatorController::Transition& transition);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<bool> values_;
  int state_ = -1;
  double time_ = 0.0;             // seconds of clip time in the state
  bool eventsFromEntry_ = false;  // the next step also sends events at the entry time
  unsigned entries_ = 0;          // counts state entries, to notice a change mid-dispatch
  float speed_ = 1.0f;
  std::map<std::string, std::vector<std::function<void()>>, std::less<>> handlers_;
};

}  // namespace engine
