/*
 * Drives voices of the audio system for one component: an id for the main clip, where 0 means
 * none, and a list of ids for the one-shots. Voices can end inside the audio system without notice
 * here, so a held id may be stale. The main id is simply kept until the next Play or Stop, while
 * ended one-shots are dropped when PlayOneShot or isPlaying next looks at the list.
 */
#include "platform/audio/AudioSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"

namespace engine {

AudioSystem& AudioSource::system() const {
  return AudioSystem::Get();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_)
    return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume))
    throw std::invalid_argument(
        fmt::format("AudioSource on '{}': volume {} is not a number", gameObject().name(), volume));
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // Without voices the audio system is not looked up, so a volume can be set before that system is
  // installed.
  if (main_ == 0 && oneShots_.empty())
    return;
  AudioSystem& audio = system();
  audio.SetVolume(main_, volume_);
  // Each one-shot keeps its own scale: volume 0.5 with scale 0.6 gives 0.3.
  for (const OneShot& shot : oneShots_)
    audio.SetVolume(shot.voice, volume_ * shot.volumeScale);
}

void AudioSource::Play() {
  if (!clip_)
    throw std::logic_error(
        fmt::format("AudioSource on '{}' has no clip to play", gameObject().name()));
  AudioSystem& audio = system();
  // Makes a second Play restart the clip instead of layering it. An id of 0 or of an ended voice
  // matches nothing and is ignored.
  audio.Stop(main_);
  main_ = audio.Start(clip_, loop_, VoiceKind::Main, group_, volume_);
}

void AudioSource::Stop() {
  if (main_ == 0)
    return;
  system().Stop(main_);
  main_ = 0;
}

void AudioSource::Pause() {
  if (main_ != 0)
    system().SetPaused(main_, true);
}

void AudioSource::UnPause() {
  if (main_ != 0)
    system().SetPaused(main_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip)
    throw std::invalid_argument(
        fmt::format("AudioSource on '{}': PlayOneShot without a clip", gameObject().name()));
  if (std::isnan(volumeScale) || volumeScale < 0.0f)
    throw std::invalid_argument(fmt::format("AudioSource on '{}': volume scale {} is invalid",
                                            gameObject().name(), volumeScale));
  // Pruning before each addition keeps the list from growing with every one-shot ever played.
  ForgetEndedOneShots();
  VoiceId voice =
      system().Start(std::move(clip), false, VoiceKind::OneShot, group_, volume_ * volumeScale);
  oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
  if (main_ == 0 && oneShots_.empty())
    return false;
  AudioSystem& audio = system();
  // A paused main clip answers false here, and then the one-shots decide.
  if (audio.IsPlaying(main_))
    return true;
  ForgetEndedOneShots();
  return !oneShots_.empty();
}

double AudioSource::time() const {
  return main_ == 0 ? 0.0 : system().Position(main_);
}

void AudioSource::OnDisable() {
  StopAll();
}

void AudioSource::StopAll() {
  if (main_ == 0 && oneShots_.empty())
    return;
  AudioSystem& audio = system();
  audio.Stop(main_);
  main_ = 0;
  for (const OneShot& shot : oneShots_)
    audio.Stop(shot.voice);
  oneShots_.clear();
}

// Const because isPlaying calls it; the list is mutable, and dropping ended voices changes nothing
// a caller can hear.
void AudioSource::ForgetEndedOneShots() const {
  if (oneShots_.empty())
    return;
  AudioSystem& audio = system();
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !audio.Exists(shot.voice); });
}

}  // namespace engine
