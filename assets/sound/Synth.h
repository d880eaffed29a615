// Building blocks of the synthesised sounds: oscillators, seeded noise, a resonant filter,
// envelopes and sweeps. Everything is deterministic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);
int Frames(double seconds);

enum class Wave { Sine, Triangle, Saw, Square, Noise };

// A band-limited oscillator (polyBLEP edges), or white noise for Wave::Noise.
class Oscillator {
 public:
  explicit Oscillator(Wave wave, std::uint32_t seed = 1) : wave_(wave), noise_(seed ? seed : 1) {}
  // One sample at `hz`, then the phase moves on.
  float Next(double hz);

 private:
  float Noise();

  Wave wave_;
  double phase_ = 0.0;
  std::uint32_t noise_;
};

enum class FilterMode { None, LowPass, BandPass, HighPass };

// A state-variable filter whose cutoff may change every sample.
class Filter {
 public:
  Filter(FilterMode mode, float resonance) : mode_(mode), damping_(1.0f / resonance) {}
  float Process(float input, double cutoffHz);

 private:
  FilterMode mode_;
  float damping_;
  double coefficientHz_ = -1.0;  // the cutoff `coefficient_` was worked out for
  float coefficient_ = 0.0f;
  float low_ = 0.0f;
  float band_ = 0.0f;
};

// A value moving exponentially from `from` to `to` over a length (pitch and cutoff sweeps).
struct Sweep {
  double from;
  double to;
  double At(double progress) const;
};

// Walks a sweep sample by sample (one multiplication a step).
class SweepCursor {
 public:
  SweepCursor(const Sweep& sweep, std::size_t frames);
  double Next() {
    double v = value_;
    value_ *= ratio_;
    return v;
  }

 private:
  double value_;
  double ratio_;
};

// Linear attack, then a decay to exactly zero at the end, shaped by `curve` (1 linear, more:
// faster early fall).
struct Envelope {
  double attack;
  double length;
  double curve = 2.0;
  double At(double t) const;
};

// Scales the samples so that the largest magnitude is `peak` (a silent buffer stays silent).
void Normalize(std::vector<float>& samples, float peak);

}  // namespace sound
