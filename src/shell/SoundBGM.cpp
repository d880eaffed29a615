/*
 * Switches the music between tracks by fading the volume to zero and then starting the new clip.
 * Play records the wanted clip and starts the fade, whose completion calls StartCurrentClip.
 */
#include "shell/SoundBGM.h"

#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"

SoundBGM* SoundBGM::instance_ = nullptr;

SoundBGM::SoundBGM(engine::AudioSource& audioSource, Clip home, Clip battle)
    : audioSource_(&audioSource), home_(std::move(home)), battle_(std::move(battle)) {}

void SoundBGM::Start() {
  instance_ = this;
}

void SoundBGM::OnDestroy() {
  if (instance_ == this)
    instance_ = nullptr;
}

void SoundBGM::Play(const Clip& clip) {
  if (!clip)
    throw std::invalid_argument("SoundBGM::Play: no clip");
  // currentClip_ is set before the fade ends, so asking again for the incoming track while the old
  // one still sounds leaves that fade running.
  if (audioSource_->isPlaying() && clip == currentClip_)
    return;
  currentClip_ = clip;
  // Any fade of the music (this one's or a fanfare's return) gives way to the new track.
  engine::Engine::Current().GetSystem<engine::TweenManager>().KillTweensOf(audioSource_);
  engine::AudioSource* source = audioSource_;
  // Starts from the present volume, so a switch in the middle of a fade does not jump. Ignoring
  // the time scale keeps it running while the game is paused.
  engine::DoFloat([source] { return source->volume(); },
                  [source](float v) { source->SetVolume(v); }, 0.0f, FADE_DURATION)
      .SetEase(engine::Ease::Linear)
      .SetIgnoreTimeScale()
      .SetTarget(audioSource_)
      .SetLink(gameObject())
      .OnComplete([this] { StartCurrentClip(); });
}

void SoundBGM::StartCurrentClip() {
  // A fanfare's volume return may have started during the fade and would keep changing the volume
  // set below.
  engine::Engine::Current().GetSystem<engine::TweenManager>().KillTweensOf(audioSource_);
  audioSource_->SetClip(currentClip_);
  audioSource_->SetVolume(DEFAULT_VOLUME);
  audioSource_->Play();
}
