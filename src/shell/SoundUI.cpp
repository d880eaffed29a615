/*
 * Plays interface sounds, and silences the music while a victory or defeat fanfare sounds. The
 * fanfare sets the music's volume to zero, Update counts the seconds, and BringMusicBack fades the
 * volume up again.
 */
#include "shell/SoundUI.h"

#include <stdexcept>

#include "assets/sound/Clips.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

SoundUI* SoundUI::instance_ = nullptr;

SoundUI::SoundUI(engine::AudioSource& audioSource, engine::AudioSource& bgmAudioSource,
                 const ClipLibrary& clips)
    : audioSource_(&audioSource),
      bgmAudioSource_(&bgmAudioSource),
      select_(clips.Get("select")),
      cancel_(clips.Get("cancel")),
      victory_(clips.Get("victory")),
      defeat_(clips.Get("defeat")) {}

void SoundUI::Start() {
  instance_ = this;
}

void SoundUI::OnDestroy() {
  if (instance_ == this)
    instance_ = nullptr;
}

void SoundUI::Victory() {
  MuteBGMWhileFanfare(VICTORY_MUTE_SECONDS);
  Play(victory_);
}

void SoundUI::Defeat() {
  MuteBGMWhileFanfare(DEFEAT_MUTE_SECONDS);
  Play(defeat_);
}

void SoundUI::Play(const Clip& clip) {
  if (!clip)
    throw std::invalid_argument("SoundUI::Play: no clip");
  audioSource_->PlayOneShot(clip);
}

void SoundUI::MuteBGMWhileFanfare(float seconds) {
  // A return still running from an earlier fanfare would raise the volume again. A second fanfare
  // also restarts the count from zero.
  musicReturn_.Kill();
  bgmAudioSource_->SetVolume(0.0f);
  muting_ = true;
  muteSeconds_ = seconds;
  muteElapsed_ = 0.0;
  muteFrame_ = engine::Time::Get().frameCount();
}

void SoundUI::Update() {
  const engine::Time& time = engine::Time::Get();
  // The frame that began the mute is skipped, since its delta time covers time before the fanfare.
  if (!muting_ || time.frameCount() == muteFrame_)
    return;
  // Unscaled time lets the music come back even while the game is paused.
  muteElapsed_ += time.unscaledDeltaTime();
  if (muteElapsed_ > muteSeconds_)
    BringMusicBack();
}

void SoundUI::BringMusicBack() {
  muting_ = false;
  engine::AudioSource* music = bgmAudioSource_;
  // With the music player as its target, this tween is found and ended by SoundBGM when it changes
  // tracks; the handle kept here lets the next fanfare end it.
  musicReturn_ =
      engine::DoFloat([music] { return music->volume(); },
                      [music](float v) { music->SetVolume(v); }, 1.0f, MUSIC_RETURN_SECONDS)
          .SetEase(engine::Ease::Linear)
          .SetIgnoreTimeScale()
          .SetTarget(bgmAudioSource_)
          .SetLink(gameObject());
}
