/*
 * Makes and shapes single samples for the renderers: an oscillator yields the raw wave, a filter
 * colours it, and envelopes, sweeps and Normalize set its level and pitch. Oscillators, filters
 * and sweep cursors carry state from one sample to the next, so each voice needs its own and must
 * step through its samples in order.
 */
#include "assets/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

double NoteHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

int Frames(double seconds) {
  return static_cast<int>(std::lround(seconds * kSampleRate));
}

namespace {
// Softens a hard edge at phase 0 (polyBLEP), `step` the phase increment per sample.
double Blep(double phase, double step) {
  // Runs from -1 at the edge to 0 one step later; before the wrap it climbs from 0 to 1, so both
  // sides of a saw's jump meet at 0. A step of 0 reaches neither branch.
  if (phase < step) {
    double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float Oscillator::Noise() {
  // Xorshift never leaves zero, which is why the constructor turns a seed of 0 into 1.
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<float>(noise_ / 2147483648.0 - 1.0);
}

float Oscillator::Next(double hz) {
  // At most half a cycle per sample, so one subtraction below brings the phase back under 1.
  double step = std::clamp(hz / kSampleRate, 0.0, 0.5);
  double p = phase_;
  phase_ += step;
  if (phase_ >= 1.0)
    phase_ -= 1.0;
  switch (wave_) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2.0 * kPi * p));
    case Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    case Wave::Saw:
      return static_cast<float>(2.0 * p - 1.0 - Blep(p, step));
    case Wave::Square: {
      double half = p + 0.5 >= 1.0 ? p - 0.5 : p + 0.5;
      return static_cast<float>((p < 0.5 ? 1.0 : -1.0) + Blep(p, step) - Blep(half, step));
    }
    case Wave::Noise:
      return Noise();
  }
  return 0.0f;
}

float Filter::Process(float input, double cutoffHz) {
  if (mode_ == FilterMode::None)
    return input;
  // Chamberlin form, stable for cutoffs below about a sixth of the sample rate.
  if (cutoffHz != coefficientHz_) {
    // Keeps the unclamped value, so a steady cutoff beyond the limits doesn't recompute the sine
    // on every sample.
    coefficientHz_ = cutoffHz;
    double hz = std::clamp(cutoffHz, 20.0, kSampleRate / 6.5);
    coefficient_ = static_cast<float>(2.0 * std::sin(kPi * hz / kSampleRate));
  }
  float f = coefficient_;
  low_ += f * band_;
  float high = input - low_ - damping_ * band_;
  band_ += f * high;
  switch (mode_) {
    case FilterMode::LowPass:
      return low_;
    case FilterMode::BandPass:
      return band_;
    case FilterMode::HighPass:
      return high;
    case FilterMode::None:
      break;
  }
  return input;
}

double Sweep::At(double progress) const {
  if (from <= 0.0 || to <= 0.0 || from == to)
    return from;
  return from * std::pow(to / from, std::clamp(progress, 0.0, 1.0));
}

SweepCursor::SweepCursor(const Sweep& sweep, std::size_t frames) : value_(sweep.from), ratio_(1.0) {
  // One step fewer than frames, so the last sample lands on `to`: 400 to 100 over 3 frames gives
  // 400, 200, 100.
  if (sweep.from > 0.0 && sweep.to > 0.0 && frames > 1)
    ratio_ = std::pow(sweep.to / sweep.from, 1.0 / static_cast<double>(frames - 1));
}

double Envelope::At(double t) const {
  if (t < 0.0 || t >= length)
    return 0.0;
  if (t < attack)
    return t / attack;
  double rest = length - attack;
  return rest <= 0.0 ? 0.0 : std::pow(1.0 - (t - attack) / rest, curve);
}

void Normalize(std::vector<float>& samples, float peak) {
  float top = 0.0f;
  for (float s : samples)
    top = std::max(top, std::fabs(s));
  if (top <= 0.0f)
    return;
  float scale = peak / top;
  for (float& s : samples)
    s *= scale;
}

}  // namespace sound
