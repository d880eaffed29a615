/*
 * Drives scene loading through a headless engine and checks when a load takes effect, how a bad
 * name is refused and what outlives a scene change. The fixture registers two scenes whose
 * builders create one named root object each, so finding that root shows which scene is active.
 * Asynchronous loads advance as the tests run frames.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

struct Marker : Component {};

struct SceneFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  SceneFixture() {
    // The builder is called later, when the scene is loaded. It copies the pointer, which refers
    // to a string literal and so remains valid after the loop.
    for (const char* name : {"Home", "Battle"})
      engine.scenes().Register(name, [name](Scene& s) {
        s.CreateObject(std::string(name) + "Root").AddComponent<Marker>();
      });
  }
};

}  // namespace

TEST_F(SceneFixture, LoadIsHeldAt90PercentUntilActivationIsAllowed) {
  engine.scenes().LoadScene("Home");
  auto op = engine.scenes().LoadSceneAsync("Battle");
  op->SetAllowSceneActivation(false);
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  // Five frames show that the load stays put: the old scene remains active and progress stops at
  // 0.9 for as long as activation is held back.
  for (int i = 0; i < 5; ++i)
    engine.RunFrame();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(engine.scenes().activeScene().name(), "Home");

  bool completed = false;
  // Registered before activation is allowed, so the frame below is the one that must call it.
  op->OnCompleted([&] { completed = true; });
  op->SetAllowSceneActivation(true);
  engine.RunFrame();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_EQ(engine.scenes().activeScene().name(), "Battle");
  EXPECT_NE(engine.scenes().activeScene().Find("BattleRoot"), nullptr);
  // The loaded scene replaces the old one, whose root is no longer found.
  EXPECT_EQ(engine.scenes().activeScene().Find("HomeRoot"), nullptr);
}

TEST_F(SceneFixture, UnknownSceneNameIsRefusedWithItsName) {
  try {
    // The name is checked in the call itself, before a frame runs.
    engine.scenes().LoadSceneAsync("Nowhere");
    FAIL() << "expected an exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
  }
  EXPECT_THROW(engine.scenes().LoadScene("Nowhere"), std::invalid_argument);
}

TEST_F(SceneFixture, PersistentObjectsSurviveSceneLoads) {
  // The object is placed outside the active scene, so the two loads that replace that scene leave
  // it in place.
  engine.scenes().persistentScene().CreateObject("Music").AddComponent<Marker>();
  engine.scenes().LoadScene("Home");
  engine.scenes().LoadScene("Battle");
  EXPECT_NE(engine.scenes().persistentScene().Find("Music"), nullptr);
}
