/*
 * Runs a small state machine on a game object and checks which state it is in, which events it
 * sends and how far its clip has got. Time moves in two ways: whole engine frames of 0.1 s, which
 * also apply the engine's time scale, or a direct Advance by any number of seconds. Events reach a
 * logging component on the same object as well as handlers registered by name. The log is cleared
 * after the set-up steps, so that the expected lists hold only what the step under test sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// A unit-like machine: idle and walk loops, a one-shot attack with a hit frame.
std::shared_ptr<AnimatorController> UnitController() {
  auto c = std::make_shared<AnimatorController>();
  // A clip is its name, length in seconds, whether it loops, number of frames, and events with
  // their times in seconds.
  c->AddClip({"Idle", 1.0f, true, 4, {}});
  c->AddClip({"Walk", 0.5f, true, 2, {{"Step", 0.25f}}});
  // The events are listed out of order on purpose of the tests below, which expect them by time:
  // OnAttack at 0.3 s, then OnAnimExit at 0.6 s.
  c->AddClip({"Attack", 0.6f, false, 6, {{"OnAnimExit", 0.6f}, {"OnAttack", 0.3f}}});
  c->AddState("Idle", "Idle");
  c->AddState("Walk", "Walk");
  c->AddState("Attack", "Attack");
  c->AddBool("IsMoving");
  c->AddTrigger("TriggerAttack");
  c->AddTransition({.from = "Idle", .to = "Walk", .conditions = {{"IsMoving", true}}});
  c->AddTransition({.from = "Walk", .to = "Idle", .conditions = {{"IsMoving", false}}});
  c->AddTransition(
      {.from = std::string(kAnyState), .to = "Attack", .conditions = {{"TriggerAttack"}}});
  // The exit time is a share of the clip, so 1.0 means 0.6 s. That is also the time of OnAnimExit,
  // which must still be sent before the state is left.
  c->AddTransition({.from = "Attack", .to = "Idle", .hasExitTime = true, .exitTime = 1.0f});
  return c;
}

struct EventLog : Component, IAnimationEventReceiver {
  std::vector<std::string> events;
  void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
};

struct AnimatorFixture : ::testing::Test {
  HeadlessPlatform platform{0.1};
  Engine engine{platform};
  GameObject& unit = engine.scenes().activeScene().CreateObject("Unit");
  Animator& animator = unit.AddComponent<Animator>(UnitController());
  EventLog& log = unit.AddComponent<EventLog>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(AnimatorFixture, BoolsAndTriggersDriveTheStatesAndTheAttackSendsItsEventsOnce) {
  EXPECT_EQ(animator.currentStateName(), "Idle");
  animator.SetBool("IsMoving", true);
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Walk");

  animator.SetTrigger("TriggerAttack");
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Attack");
  EXPECT_FALSE(animator.IsTriggerSet("TriggerAttack")) << "the transition consumed the trigger";
  log.events.clear();

  // 0.2 s into the attack, short of the hit at 0.3 s. The frame that made the transition doesn't
  // count towards the clip.
  Frames(2);
  EXPECT_TRUE(log.events.empty());
  Frames(2);  // 0.4 s into the attack: past the hit frame
  EXPECT_EQ(log.events, (std::vector<std::string>{"OnAttack"}));
  Frames(2);  // 0.6 s: the end, then the exit-time transition
  EXPECT_EQ(log.events, (std::vector<std::string>{"OnAttack", "OnAnimExit"}));
  EXPECT_EQ(animator.currentStateName(), "Idle");
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Walk") << "IsMoving still holds";
  Frames(10);
  EXPECT_EQ(log.events.size(), 2u + 2u) << "two walk cycles of one Step each";
}

TEST_F(AnimatorFixture, AStepSkippingSeveralEventTimesSendsEachOncePerPass) {
  struct Case {
    std::string state;
    float seconds;
    std::vector<std::string> expected;
  };
  // The attack sends both events once and has no more to send after its end at 0.6 s. Walk repeats
  // every 0.5 s, so 2 s pass its Step at 0.25, 0.75, 1.25 and 1.75 s, while 0.2 s doesn't reach
  // the first.
  const std::vector<Case> cases = {
      {"Attack", 5.0f, {"OnAttack", "OnAnimExit"}},
      {"Walk", 2.0f, {"Step", "Step", "Step", "Step"}},
      {"Walk", 0.2f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state + " for " + std::to_string(c.seconds) + " s");
    // Puts the animator into the state wherever the last case left it.
    animator.Play(c.state);
    log.events.clear();
    animator.Advance(c.seconds);
    EXPECT_EQ(log.events, c.expected);
  }
}

TEST_F(AnimatorFixture, HandlersSeeEventsAndAStateChangeInAHandlerStopsTheRest) {
  int hits = 0;
  // The handler leaves the attack at 0.3 s, in the middle of a 1 s step that would also have
  // passed OnAnimExit at 0.6 s.
  animator.On("OnAttack", [&] {
    ++hits;
    animator.Play("Idle");
  });
  animator.Play("Attack");
  animator.Advance(1.0f);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"OnAttack"}))
      << "OnAnimExit belongs to the attack that the handler left";
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, NormalizedTimeAndFrameFollowScaledTimeAndSpeed) {
  Frames(13);  // 1.3 s of the 1 s idle loop
  // Whole loops stay in the normalized time, but the frame comes from the fraction: 0.3 of 4
  // frames is 1.2, so frame 1.
  EXPECT_NEAR(animator.normalizedTime(), 1.3f, 1e-4f);
  EXPECT_EQ(animator.currentFrame(), 1);

  animator.SetSpeed(2.0f);
  // Both factors apply: 4 frames of 0.1 s at scale 0.5 are 0.2 s, doubled by the speed to 0.4 s.
  // 1.3 + 0.4 = 1.7, and 0.7 of 4 frames is 2.8, so frame 2.
  engine.time().SetTimeScale(0.5);
  Frames(4);  // 0.2 s of game time at double speed
  EXPECT_NEAR(animator.normalizedTime(), 1.7f, 1e-4f);
  EXPECT_EQ(animator.currentFrame(), 2);

  // The start is a share of the clip, not seconds: half of 6 frames is frame 3.
  animator.Play("Attack", 0.5f);
  EXPECT_EQ(animator.currentFrame(), 3);
  animator.Advance(3.0f);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  animator.Play("Attack");
  animator.SetSpeed(0.0f);
  animator.Advance(3.0f);
  EXPECT_EQ(animator.currentStateName(), "Attack") << "speed 0 holds the clip";
}

TEST_F(AnimatorFixture, BadNamesThrowNamingThem) {
  struct Case {
    std::string name;
    std::function<void()> act;
  };
  // The name is the text the message must contain. The cases cover undeclared names, a bool used
  // as a trigger and the reverse, and a state without its clip.
  const std::vector<Case> cases = {
      {"IsMovng", [&] { animator.SetBool("IsMovng", true); }},
      {"TriggerAttack", [&] { animator.SetBool("TriggerAttack", true); }},
      {"IsMoving", [&] { animator.SetTrigger("IsMoving"); }},
      {"Fly", [&] { animator.Play("Fly"); }},
      {"Swim", [] { AnimatorController().AddState("Swim", "Swim"); }},
      {"Hurry",
       [] {
         // The parameter is checked when the transition is added, not when it is first evaluated.
         UnitController()->AddTransition({"Idle", "Walk", {{"Hurry"}}});
       }},
      {"Idle -> Walk",
       [] {
         // With neither a condition nor an exit time nothing says when to take the transition, so
         // it is refused under the names of both ends.
         UnitController()->AddTransition({"Idle", "Walk"});
       }},
      {"Idle", [] { UnitController()->AddState("Idle", "Idle"); }},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.name << " did not throw";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
    }
  }
  // Without a controller there is no state, and no parameter is known.
  Animator bare;
  EXPECT_EQ(bare.currentStateName(), "");
  EXPECT_THROW(bare.SetTrigger("TriggerAttack"), std::invalid_argument);
}
