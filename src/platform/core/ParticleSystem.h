// A simple particle emitter: rate and bursts from a point, a circle or a cone, with gravity,
// simulated in Update with the scaled frame time. Each system draws from its own seeded
// generator, so the same seed and the same frames give the same particles.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

// A value picked uniformly between min and max at each particle's birth.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// Point: from the origin in any direction. Circle: from a point inside the radius, outwards.
// Cone: from a point on the base line (±radius along the object's right), within ±coneAngle
// degrees of the object's up.
enum class ParticleShape { Point, Circle, Cone };

// What the object does once a stopped or finished system has no particle left.
enum class ParticleStopAction { None, Disable, Destroy };

struct ParticleBurst {
  float time = 0.0f;  // seconds into each cycle
  int count = 1;
};

// A live particle, in world units.
struct Particle {
  Vector2 position;
  Vector2 velocity;
  float size = 1.0f;
  Color color;
  float age = 0.0f;
  float lifetime = 1.0f;
  float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

struct ParticleSystemSettings {
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the component is enabled
  float startDelay = 0.0f;
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  Color startColor{};
  float gravityModifier = 0.0f;  // times the standard gravity of 9.81 downwards
  float rateOverTime = 10.0f;    // particles per second
  std::vector<ParticleBurst> bursts = {};
  ParticleShape shape = ParticleShape::Point;
  float radius = 1.0f;
  float coneAngle = 25.0f;
  int maxParticles = 1000;
  ParticleStopAction stopAction = ParticleStopAction::None;
  std::uint32_t randomSeed = 1;
};

class ParticleSystem : public Component {
 public:
  static constexpr float kGravity = 9.81f;

  explicit ParticleSystem(ParticleSystemSettings settings = {});

  ParticleSystemSettings& settings() { return settings_; }
  const ParticleSystemSettings& settings() const { return settings_; }

  // Starts a new emission cycle (unless already emitting).
  void Play();
  // Stops emitting; the particles alive live out their lifetime unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  // Moves the system on by `seconds` (Update passes the scaled frame time).
  void Simulate(float seconds);
  void SetRandomSeed(std::uint32_t seed) { random_.seed(seed); }

  // Playing from Play until Stop, or until a finished non-looping system has no particle left.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  // Seconds into the current cycle.
  float time() const { return static_cast<float>(cycleTime_); }
  const std::vector<Particle>& particles() const { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  void OnEnable() override;
  void Update() override;

 private:
  void AgeParticles(double seconds);
  void RunEmission(double seconds);
  void EmitCycleSpan(double from, double to);
  void FireBursts(double from, double to);
  void FinishIfDone();
  void Spawn();
  float Random01();
  float Pick(FloatRange range) { return range.min + (range.max - range.min) * Random01(); }

  ParticleSystemSettings settings_;
  std::vector<Particle> particles_;
  std::mt19937 random_;
  double cycleTime_ = 0.0;
  double delayLeft_ = 0.0;
  double rateCarry_ = 0.0;   // fraction of a particle owed by the rate
  bool cycleFresh_ = false;  // bursts at the cycle's start time are still due
  bool playing_ = false;
  bool emitting_ = false;
  bool stopPending_ = false;  // the stop action waits for the last particle
};

}  // namespace engine
