// The background music: one player whose track carries on across scenes when the next scene
// wants the same music, and fades out before another track starts.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}

class SoundBGM : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  static constexpr float FADE_DURATION = 2.0f;  // seconds
  static constexpr float DEFAULT_VOLUME = 1.0f;

  SoundBGM(engine::AudioSource& audioSource, Clip home, Clip battle);

  // Null until the sound object has started.
  static SoundBGM* Instance() { return instance_; }

  // Home, stage select and editor scenes.
  void Home() { Play(home_); }
  // Stage, online and self battles.
  void Battle() { Play(battle_); }
  // Keeps playing when `clip` is already playing; otherwise fades the running track out over
  // FADE_DURATION and then starts `clip` at full volume. Throws std::invalid_argument for null.
  void Play(const Clip& clip);

  const Clip& currentClip() const { return currentClip_; }
  engine::AudioSource& audioSource() const { return *audioSource_; }

  void Start() override;
  void OnDestroy() override;

 private:
  void StartCurrentClip();

  static SoundBGM* instance_;
  engine::AudioSource* audioSource_;
  Clip home_;
  Clip battle_;
  Clip currentClip_;
};
