/*
 * Runs particle effects in a real Engine and checks emission, motion, stopping, delays, seeding
 * and self-destruction. The headless platform advances 0.1 s per frame, so Frames(n) passes n
 * tenths of a second. MakeEffect places an object and gives it a system, and the tests then read
 * counts and particle states between frames. OneShot supplies settings that several tests adjust.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ParticleSystem.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
  HeadlessPlatform platform{0.1};
  Engine engine{platform};
  // Initialised last because it comes from the engine, which in turn needs the platform; the order
  // of these members matters.
  Scene& scene = engine.scenes().activeScene();

  ParticleSystem& MakeEffect(ParticleSystemSettings settings, Vector3 at = {}) {
    GameObject& go = scene.CreateObject("Effect");
    // The position is set before the component is added, so the effect is in place by the time the
    // system can start.
    go.transform().SetPosition(at);
    return go.AddComponent<ParticleSystem>(std::move(settings));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame();
  }
};

// Eight particles at time 0 and no steady rate. They live 0.5 s while the emission cycle lasts 1
// s, so the effect is empty for its second half.
ParticleSystemSettings OneShot() {
  ParticleSystemSettings s;
  s.duration = 1.0f;
  s.looping = false;
  s.rateOverTime = 0.0f;
  s.startLifetime = 0.5f;
  s.bursts = {{0.0f, 8}};
  return s;
}

}  // namespace

TEST_F(ParticleFixture, RateAndBurstsEmitOverTheCycle) {
  struct Case {
    const char* what;
    float duration;
    bool looping;
    float rate;
    std::vector<ParticleBurst> bursts;
    int maxParticles;
    int expectedAfter1_2s;
  };
  // Counts at 1.2 s: 10 per second for 1 s plus 5 gives 15. The loop fires 5 at 0, 0.5 and 1.0 s
  // and 1 at 0.25 and 0.75 s, which gives 17. The last would emit 120 but stops at its limit of
  // 30.
  const Case cases[] = {
      {"rate and a burst, one cycle", 1.0f, false, 10.0f, {{0.0f, 5}}, 1000, 15},
      {"bursts again every loop", 0.5f, true, 0.0f, {{0.0f, 5}, {0.25f, 1}}, 1000, 17},
      {"capped", 1.0f, true, 100.0f, {}, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystemSettings s;
    s.duration = c.duration;
    s.looping = c.looping;
    s.rateOverTime = c.rate;
    s.bursts = c.bursts;
    s.maxParticles = c.maxParticles;
    // Longer than the run, so no particle dies and the count equals the number emitted.
    s.startLifetime = 10.0f;
    ParticleSystem& effect = MakeEffect(s);
    Frames(12);
    EXPECT_EQ(effect.particleCount(), c.expectedAfter1_2s);
    EXPECT_EQ(effect.isEmitting(), c.looping);
    EXPECT_TRUE(effect.isAlive());
    // The object goes at the end of the next frame, which keeps earlier effects out of later
    // cases. The effect reference is invalid after that.
    scene.Destroy(effect.gameObject());
    Frames(1);
  }
}

TEST_F(ParticleFixture, ParticlesFlyUnderGravityAndExposeTheirState) {
  ParticleSystemSettings s = OneShot();
  s.bursts = {{0.0f, 1}};
  s.shape = ParticleShape::Cone;
  // With no angle and no radius the particle starts at the emitter and flies straight up, so x
  // stays at 3.
  s.coneAngle = 0.0f;
  s.radius = 0.0f;
  s.startSpeed = 2.0f;
  s.startSize = 0.3f;
  s.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
  s.gravityModifier = 1.0f;
  s.startLifetime = 5.0f;
  ParticleSystem& effect = MakeEffect(s, {3.0f, 1.0f, 0.0f});
  Frames(1);  // born
  Frames(10);
  ASSERT_EQ(effect.particleCount(), 1);
  const Particle& p = effect.particles()[0];
  EXPECT_NEAR(p.position.x, 3.0f, 1e-5f);
  // Height after 1 s is 1 + 2 * 1 - g / 2. Simple Euler steps of 0.1 s would be off by 0.05 g, far
  // more than the tolerance.
  EXPECT_NEAR(p.position.y, 1.0f + 2.0f - 0.5f * ParticleSystem::kGravity, 1e-3f);
  // Eleven frames have run but the age is 1.0 s: a particle does not age in the frame of its
  // birth.
  EXPECT_NEAR(p.age, 1.0f, 1e-5f);
  EXPECT_NEAR(p.normalizedAge(), 0.2f, 1e-5f);
  EXPECT_EQ(p.size, 0.3f);
  EXPECT_EQ(p.color, s.startColor);
}

TEST_F(ParticleFixture, OneShotDestroysItsObjectOnceTheLastParticleDies) {
  ParticleSystemSettings s = OneShot();
  s.stopAction = ParticleStopAction::Destroy;
  ParticleSystem& effect = MakeEffect(s);
  auto alive = effect.gameObject().lifetime();
  Frames(3);
  EXPECT_EQ(effect.particleCount(), 8);
  Frames(4);  // particles gone at 0.5 s, emission goes on until 1 s
  EXPECT_EQ(effect.particleCount(), 0);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_FALSE(alive.expired());
  // Eleven frames in total, past the end of the 1 s cycle, when the stop action can take effect.
  Frames(4);
  EXPECT_TRUE(alive.expired());
}

TEST_F(ParticleFixture, StopLetsParticlesLiveOutAndClearRemovesThem) {
  ParticleSystemSettings s;
  s.rateOverTime = 20.0f;
  s.startLifetime = 0.5f;
  ParticleSystem& effect = MakeEffect(s);
  Frames(10);
  int before = effect.particleCount();
  EXPECT_GT(before, 0);
  effect.Stop();
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.isAlive());
  // At 20 per second about two particles are born per frame, so one frame without emission removes
  // only the oldest.
  Frames(1);
  EXPECT_GT(effect.particleCount(), 0);
  EXPECT_LT(effect.particleCount(), before);
  // With the frame before, 0.6 s have passed since Stop, longer than the 0.5 s lifetime.
  Frames(5);
  EXPECT_FALSE(effect.isAlive());

  effect.Play();
  Frames(5);
  EXPECT_GT(effect.particleCount(), 0);
  effect.Stop(true);
  EXPECT_EQ(effect.particleCount(), 0);
  EXPECT_FALSE(effect.isAlive());
}

TEST_F(ParticleFixture, WaitsForPlayWithoutPlayOnAwakeAndServesTheStartDelay) {
  ParticleSystemSettings s = OneShot();
  s.playOnAwake = false;
  s.startDelay = 0.3f;
  ParticleSystem& effect = MakeEffect(s);
  // Five frames exceed the 0.3 s delay, so this shows that the delay does not run before Play.
  Frames(5);
  EXPECT_EQ(effect.particleCount(), 0);
  effect.Play();
  Frames(2);
  EXPECT_EQ(effect.particleCount(), 0);
  Frames(1);
  EXPECT_EQ(effect.particleCount(), 8);
}

TEST_F(ParticleFixture, TheSameSeedGivesTheSameParticles) {
  ParticleSystemSettings s;
  s.shape = ParticleShape::Circle;
  s.radius = 0.5f;
  s.startSpeed = {1.0f, 3.0f};
  s.startSize = {0.1f, 0.4f};
  s.rateOverTime = 30.0f;
  s.randomSeed = 7;
  ParticleSystem& a = MakeEffect(s);
  ParticleSystem& b = MakeEffect(s);
  // MakeEffect takes the settings by value, so the new seed reaches only the third effect.
  s.randomSeed = 8;
  ParticleSystem& c = MakeEffect(s);
  Frames(1);  // the circle's spawn points, before they move
  // The effect sits at the origin, so the distance from it can be compared directly with the
  // circle's radius.
  for (const Particle& p : a.particles())
    EXPECT_LE(p.position.Magnitude(), 0.5f + 1e-5f);
  Frames(9);
  // Equal counts are required before the loop uses one index for three lists. They hold across
  // seeds too, as rate and lifetime are fixed here.
  ASSERT_EQ(a.particleCount(), b.particleCount());
  ASSERT_EQ(a.particleCount(), c.particleCount());
  bool differs = false;
  for (int i = 0; i < a.particleCount(); ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_EQ(a.particles()[i].size, b.particles()[i].size);
    // One differing position is enough, since single particles may coincide under two seeds.
    differs = differs || !(a.particles()[i].position == c.particles()[i].position);
  }
  EXPECT_TRUE(differs);
}
