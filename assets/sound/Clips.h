// Every clip of the game: the music (home, battle), the fanfares (victory, defeat), the UI
// sounds and the battle effects, by name. A clip is synthesised when it is first played, or
// all at once by Synthesise() where they will be heard.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {
class Assets;
}

class ClipLibrary {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  // Asset addresses are this prefix and the clip name ("Sound/home").
  static constexpr std::string_view ASSET_PREFIX = "Sound/";

  // Every clip, none synthesised yet.
  ClipLibrary();
  // One library for the whole process, made at first use (clips never change).
  static const ClipLibrary& Shared();

  // Synthesises every clip not made yet (in parallel; deterministic).
  void Synthesise() const;

  // Throws std::out_of_range naming the clip when there is none.
  const Clip& Get(std::string_view name) const;
  std::vector<std::string> names() const;

  // Registers every clip as an asset under ASSET_PREFIX + name.
  void RegisterAssets(engine::Assets& assets) const;

 private:
  std::map<std::string, Clip, std::less<>> clips_;
  std::vector<Clip> shortSounds_;  // effects and UI sounds
  std::vector<Clip> music_;
};
