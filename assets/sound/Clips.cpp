/*
 * Builds one audio clip from each effect recipe and music score and serves them by name. The
 * constructor hands a clip its frame count and a function that renders it, and the samples are
 * asked for later through samples(). Two lists split the clips for Synthesise, while the map
 * shares the same pointers for lookup and asset registration.
 */
#include "assets/sound/Clips.h"

#include <fmt/format.h>

#include <future>
#include <stdexcept>

#include "assets/sound/Effect.h"
#include "assets/sound/Tracks.h"
#include "platform/core/Assets.h"

namespace {

// The render function keeps a reference to the recipe, not a copy, so the recipe must outlive the
// clip.
ClipLibrary::Clip EffectClip(const sound::EffectRecipe& recipe) {
  return std::make_shared<engine::AudioClip>(
      std::string(recipe.name), sound::EffectFrames(recipe),
      [&recipe] { return sound::RenderEffect(recipe); }, 1, sound::kSampleRate);
}

ClipLibrary::Clip MusicClip(const sound::Score& score) {
  return std::make_shared<engine::AudioClip>(
      score.name, sound::ScoreFrames(score), [&score] { return sound::RenderScore(score); }, 2,
      sound::kSampleRate);
}

}  // namespace

ClipLibrary::ClipLibrary() {
  for (const sound::EffectRecipe& recipe : sound::EffectRecipes())
    shortSounds_.push_back(EffectClip(recipe));
  for (const sound::Score& score : sound::MusicScores())
    music_.push_back(MusicClip(score));
  // On a duplicate name emplace keeps the clip already there, so effects win over music.
  for (const auto* list : {&shortSounds_, &music_})
    for (const Clip& clip : *list)
      clips_.emplace(clip->name(), clip);
}

void ClipLibrary::Synthesise() const {
  // Each score on a worker of its own; the short effects meanwhile on this thread.
  std::vector<std::future<void>> pending;
  for (const Clip& clip : music_)
    pending.push_back(std::async(std::launch::async, [&clip] { clip->samples(); }));
  for (const Clip& clip : shortSounds_)
    clip->samples();
  // get() waits for the worker and rethrows whatever its rendering threw.
  for (auto& done : pending)
    done.get();
}

const ClipLibrary& ClipLibrary::Shared() {
  static const ClipLibrary library;
  return library;
}

const ClipLibrary::Clip& ClipLibrary::Get(std::string_view name) const {
  auto it = clips_.find(name);
  if (it == clips_.end())
    throw std::out_of_range(fmt::format("no sound clip named '{}'", name));
  return it->second;
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, clip] : clips_)
    out.push_back(name);
  return out;
}

void ClipLibrary::RegisterAssets(engine::Assets& assets) const {
  for (const auto& [name, clip] : clips_) {
    // The lambda owns a shared pointer, so the clip outlives the library if need be.
    auto asset = std::const_pointer_cast<engine::AudioClip>(clip);
    assets.Register<engine::AudioClip>(std::string(ASSET_PREFIX) + name, [asset] { return asset; });
  }
}
