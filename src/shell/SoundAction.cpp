/*
 * Looks up the clips once at construction and plays them as one-shots on a single audio source.
 */
#include "shell/SoundAction.h"

#include <stdexcept>
#include <string>

#include "assets/sound/Clips.h"
#include "platform/audio/AudioSource.h"

SoundAction* SoundAction::instance_ = nullptr;

SoundAction::SoundAction(engine::AudioSource& audioSource, const ClipLibrary& clips)
    : audioSource_(&audioSource) {
  // The index ties each Effect to its name in kClipNames, so both lists must change together.
  for (std::size_t i = 0; i < kEffectCount; ++i)
    clips_[i] = clips.Get(kClipNames[i]);
}

void SoundAction::Start() {
  instance_ = this;
}

void SoundAction::OnDestroy() {
  // Another instance may have registered since; its pointer must survive this one's end.
  if (instance_ == this)
    instance_ = nullptr;
}

void SoundAction::Play(const Clip& clip) {
  if (!clip)
    throw std::invalid_argument("SoundAction::Play: no clip");
  audioSource_->PlayOneShot(clip);
}

void SoundAction::PlayByKey(std::string_view key) {
  if (key == KEY_HIT_GEL) {
    HitGel();
    return;
  }
  throw std::invalid_argument("指定の音ファイルがありません。key: " + std::string(key));
}
