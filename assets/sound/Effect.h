// A short sound made of layers (a tone or noise with its own sweep, filter and envelope), and
// the renderer shared by every sound effect, UI sound and drum hit.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/sound/Synth.h"

namespace sound {

struct Layer {
  Wave wave;
  Sweep pitch = {440.0, 440.0};  // Hz over the layer's length (unused by noise)
  Envelope envelope = {0.002, 0.2};
  double start = 0.0;  // seconds into the sound
  float level = 1.0f;  // the layer's peak in the mix
  FilterMode filter = FilterMode::None;
  Sweep cutoff = {1000.0, 1000.0};
  float resonance = 0.7f;
  double wobbleHz = 0.0;     // pitch vibrato rate
  double wobbleDepth = 0.0;  // as a fraction of the pitch
  std::uint32_t seed = 1;
};

struct EffectRecipe {
  std::string_view name;
  float peak;  // of the finished sound
  std::vector<Layer> layers;
};

// Mono samples of the recipe, normalised to its peak; silence past the last layer is trimmed.
std::vector<float> RenderEffect(const EffectRecipe& recipe);
// How many samples RenderEffect makes, without making them.
std::size_t EffectFrames(const EffectRecipe& recipe);

// The game's sound effects and UI sounds, by clip name.
const std::vector<EffectRecipe>& EffectRecipes();

}  // namespace sound
