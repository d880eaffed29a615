/*
 * Simulates particles on the CPU. Each step ages and moves the live ones, then emits new ones from
 * timed bursts and a steady rate, and finally runs the stop action once emission is over and the
 * last particle has gone. Play arms a cycle; Stop ends emission and, unless told to clear, lets
 * live particles run out.
 */
#include "platform/core/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

// Float settings against summed double frame times.
constexpr double kSlack = 1e-6;
// Lower limit for the duration, so that the loop in RunEmission makes progress even with a
// duration of 0.
constexpr double kShortestCycle = 1e-3;

// Turns counterclockwise with y up: (1, 0) by 90 degrees gives (0, 1).
Vector2 Rotated(Vector2 v, float degrees) {
  float r = degrees * mathf::kDeg2Rad;
  float c = std::cos(r);
  float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSystemSettings settings)
    : settings_(std::move(settings)), random_(settings_.randomSeed) {}

void ParticleSystem::OnEnable() {
  if (settings_.playOnAwake)
    Play();
}

void ParticleSystem::Update() {
  Simulate(static_cast<float>(Time::Get().deltaTime()));
}

void ParticleSystem::Play() {
  // No effect while emitting; once emission has ended, it restarts even if old particles are still
  // alive.
  if (emitting_)
    return;
  playing_ = true;
  emitting_ = true;
  stopPending_ = true;
  cycleTime_ = 0.0;
  delayLeft_ = settings_.startDelay;
  rateCarry_ = 0.0;
  cycleFresh_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (clear)
    Clear();
}

// Works without Play. Particles beyond maxParticles are dropped by Spawn.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i)
    Spawn();
}

void ParticleSystem::Simulate(float seconds) {
  double dt = std::max(0.0f, seconds);
  // Runs before emission, so new particles keep age 0 and their start position until the next
  // step.
  AgeParticles(dt);
  if (emitting_)
    RunEmission(dt);
  FinishIfDone();
}

void ParticleSystem::AgeParticles(double seconds) {
  auto dt = static_cast<float>(seconds);
  Vector2 gravity{0.0f, -kGravity * settings_.gravityModifier};
  for (Particle& p : particles_) {
    // Exact under constant acceleration, so the path does not depend on the frame rate.
    p.position += p.velocity * dt + gravity * (0.5f * dt * dt);
    // Must follow the position update, which needs the velocity from the start of the step.
    p.velocity += gravity * dt;
    p.age += dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::RunEmission(double seconds) {
  if (delayLeft_ > 0.0) {
    delayLeft_ -= seconds;
    if (delayLeft_ > kSlack)
      return;
    // Time left after the delay goes into emission: a delay of 0.1 in a step of 0.25 leaves 0.15.
    seconds = std::max(0.0, -delayLeft_);
    delayLeft_ = 0.0;
  }
  double duration = std::max<double>(settings_.duration, kShortestCycle);
  double to = cycleTime_ + seconds;
  // One long step may cross several cycles. With duration 1, cycleTime_ 0.9 and a step of 1.3, the
  // spans are 0.9 to 1, 0 to 1 and 0 to 0.2.
  while (true) {
    EmitCycleSpan(cycleTime_, std::min(to, duration));
    if (to + kSlack < duration) {
      cycleTime_ = to;
      return;
    }
    if (!settings_.looping) {
      cycleTime_ = duration;
      emitting_ = false;
      return;
    }
    to -= duration;
    cycleTime_ = 0.0;
    cycleFresh_ = true;
  }
}

void ParticleSystem::EmitCycleSpan(double from, double to) {
  FireBursts(from, to);
  // Fractions carry over: rate 10 with steps of 0.25 emits 2, keeps 0.5, then emits 3.
  rateCarry_ += settings_.rateOverTime * (to - from);
  double whole = std::floor(rateCarry_ + kSlack);
  rateCarry_ -= whole;
  Emit(static_cast<int>(whole));
}

void ParticleSystem::FireBursts(double from, double to) {
  // The window excludes its start and includes its end, so a burst on the border of two steps
  // fires once. A fresh cycle also includes its start, or a burst at time 0 would never fire.
  double lo = from + (cycleFresh_ ? -kSlack : kSlack);
  double hi = to + kSlack;
  cycleFresh_ = false;
  for (const ParticleBurst& burst : settings_.bursts)
    if (burst.time > lo && burst.time <= hi)
      Emit(burst.count);
}

void ParticleSystem::FinishIfDone() {
  if (emitting_ || !particles_.empty())
    return;
  playing_ = false;
  if (!stopPending_)
    return;
  // Cleared before the action, which therefore runs once per Play; Emit alone never arms it.
  stopPending_ = false;
  switch (settings_.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      gameObject().scene().Destroy(gameObject());
      break;
  }
}

void ParticleSystem::Spawn() {
  if (particleCount() >= settings_.maxParticles)
    return;
  const Transform& t = transform();
  Vector2 origin = t.position();
  Vector2 offset;
  Vector2 direction;
  switch (settings_.shape) {
    case ParticleShape::Point:
      direction = Rotated(Vector2::Right(), Pick({0.0f, 360.0f}));
      break;
    case ParticleShape::Circle: {
      direction = Rotated(Vector2::Right(), Pick({0.0f, 360.0f}));
      // The square root spreads particles evenly over the area: a draw of 0.25 lands at half the
      // radius, which encloses a quarter of the disc.
      offset = direction * (settings_.radius * std::sqrt(Random01()));
      break;
    }
    case ParticleShape::Cone:
      // Starts on a line across the object's right axis and flies within coneAngle to either side
      // of its up axis.
      offset = t.right() * Pick({-settings_.radius, settings_.radius});
      direction = Rotated(t.up(), Pick({-settings_.coneAngle, settings_.coneAngle}));
      break;
  }
  Particle p;
  // The origin is added once, and AgeParticles doesn't read the transform, so moving the object
  // leaves flying particles on their path.
  p.position = origin + offset;
  p.velocity = direction * Pick(settings_.startSpeed);
  p.size = Pick(settings_.startSize);
  p.color = settings_.startColor;
  p.lifetime = Pick(settings_.startLifetime);
  particles_.push_back(p);
}

float ParticleSystem::Random01() {
  // 24 bits: exact in a float, the same on every standard library.
  return static_cast<float>(random_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace engine
