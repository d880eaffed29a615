/*
 * Renders a recipe by running each layer through oscillator, filter and envelope, then adding it
 * into one mono buffer at its start time. Levels are set twice: per layer before the sum, and on
 * the finished mix.
 */
#include "assets/sound/Effect.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

std::vector<float> RenderLayer(const Layer& layer) {
  std::vector<float> out(static_cast<std::size_t>(Frames(layer.envelope.length)));
  Oscillator oscillator(layer.wave, layer.seed);
  Filter filter(layer.filter, layer.resonance);
  SweepCursor pitch(layer.pitch, out.size());
  SweepCursor cutoff(layer.cutoff, out.size());
  bool wobbles = layer.wobbleDepth != 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double hz = pitch.Next();
    if (wobbles)
      hz *= 1.0 + layer.wobbleDepth * std::sin(2.0 * kPi * layer.wobbleHz * t);
    float s = filter.Process(oscillator.Next(hz), cutoff.Next());
    out[i] = s * static_cast<float>(layer.envelope.At(t));
  }
  // Filter and envelope change the loudness, so the layer is scaled afterwards to make `level` its
  // true peak.
  Normalize(out, layer.level);
  return out;
}

double EndOf(const EffectRecipe& recipe) {
  double end = 0.0;
  for (const Layer& layer : recipe.layers)
    end = std::max(end, layer.start + layer.envelope.length);
  return end;
}

}  // namespace

// Start and length are rounded to frames separately when mixing, so one spare frame is added:
// layers ending at 0.5 s give 22050 + 1 samples.
std::size_t EffectFrames(const EffectRecipe& recipe) {
  return static_cast<std::size_t>(Frames(EndOf(recipe))) + 1;
}

std::vector<float> RenderEffect(const EffectRecipe& recipe) {
  std::vector<float> out(EffectFrames(recipe));
  for (const Layer& layer : recipe.layers) {
    std::vector<float> part = RenderLayer(layer);
    std::size_t offset = static_cast<std::size_t>(Frames(layer.start));
    for (std::size_t i = 0; i < part.size() && offset + i < out.size(); ++i)
      out[offset + i] += part[i];
  }
  Normalize(out, recipe.peak);
  return out;
}

}  // namespace sound
