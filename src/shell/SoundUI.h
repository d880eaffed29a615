// Button clicks and the victory and defeat fanfares. A fanfare silences the music at once and
// brings it back slowly once the fanfare is over, counting unscaled time (pauses included).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Tween.h"

namespace engine {
class AudioSource;
}
class ClipLibrary;

class SoundUI : public engine::Component {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  static constexpr float VICTORY_MUTE_SECONDS = 3.8f;
  static constexpr float DEFEAT_MUTE_SECONDS = 3.0f;
  static constexpr float MUSIC_RETURN_SECONDS = 10.0f;

  // `audioSource` plays the clicks and fanfares; `bgmAudioSource` is the music player.
  SoundUI(engine::AudioSource& audioSource, engine::AudioSource& bgmAudioSource,
          const ClipLibrary& clips);

  // Null until the sound object has started.
  static SoundUI* Instance() { return instance_; }

  void Select() { Play(select_); }
  void Cancel() { Play(cancel_); }
  void Victory();
  void Defeat();
  // Plays `clip` once, over anything playing. Throws std::invalid_argument for null.
  void Play(const Clip& clip);
  // Music volume 0 now; once more than `seconds` of unscaled time have passed (counted from the
  // next frame), the volume rises back to 1 over MUSIC_RETURN_SECONDS. A new call restarts it.
  void MuteBGMWhileFanfare(float seconds);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BringMusicBack();

  static SoundUI* instance_;
  engine::AudioSource* audioSource_;
  engine::AudioSource* bgmAudioSource_;
  Clip select_;
  Clip cancel_;
  Clip victory_;
  Clip defeat_;
  bool muting_ = false;
  float muteSeconds_ = 0.0f;
  double muteElapsed_ = 0.0;
  std::int64_t muteFrame_ = 0;  // the frame of the call, which does not count
  engine::TweenHandle musicReturn_;
};
