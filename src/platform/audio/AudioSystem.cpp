/*
 * Runs a clock for each voice and tells the backend when to start, pause, stop or change gain.
 * Start registers a voice under a new id, FrameStart moves the clocks and removes voices that
 * ended, and LateFrame sends the gains that differ from the last ones sent. SetVolume therefore
 * only stores a number. The clock here, not the backend, decides when a clip is over.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<NullAudioBackend>()) {}

AudioSystem::AudioSystem(std::unique_ptr<IAudioBackend> backend)
    : mixer_(AudioMixer::WithStandardGroups()), backend_(std::move(backend)) {
  if (!backend_)
    backend_ = std::make_unique<NullAudioBackend>();
}

AudioSystem::~AudioSystem() {
  for (const auto& [id, voice] : voices_)
    backend_->Stop(id);
}

AudioSystem& AudioSystem::Get() {
  return Engine::Current().GetSystem<AudioSystem>();
}

VoiceId AudioSystem::Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceKind kind,
                           const AudioMixerGroup* group, float volume) {
  if (!clip)
    throw std::invalid_argument("AudioSystem::Start: no clip");
  VoiceId id = nextId_++;
  Voice voice{clip, loop, kind, group, volume, 0.0f};
  // Remembering the gain sent at the start keeps LateFrame from sending the same value again.
  voice.sentGain = GainOf(voice);
  voices_.emplace(id, voice);
  backend_->Start({id, std::move(clip), loop, kind, voice.sentGain});
  return id;
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
  auto it = voices_.find(id);
  if (it != voices_.end())
    it->second.volume = volume;
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
  auto it = voices_.find(id);
  if (it == voices_.end() || it->second.paused == paused)
    return;
  it->second.paused = paused;
  backend_->SetPaused(id, paused);
}

void AudioSystem::Stop(VoiceId id) {
  // The erase tells whether the voice still existed, so a repeated Stop never reaches the backend.
  if (voices_.erase(id) > 0)
    backend_->Stop(id);
}

bool AudioSystem::IsPlaying(VoiceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && !it->second.paused;
}

double AudioSystem::Position(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? 0.0 : it->second.position;
}

std::vector<VoiceState> AudioSystem::Voices() const {
  std::vector<VoiceState> out;
  for (const auto& [id, voice] : voices_)
    out.push_back({id, voice.clip, voice.kind, GainOf(voice), voice.position, voice.paused});
  // The map has no order of its own; ids count up, so sorting by id gives the order of starting.
  std::sort(out.begin(), out.end(),
            [](const VoiceState& a, const VoiceState& b) { return a.id < b.id; });
  return out;
}

bool AudioSystem::Advance(Voice& voice, double seconds) {
  if (voice.paused)
    return true;
  double length = voice.clip->length();
  voice.position += seconds;
  if (voice.position < length)
    return true;
  // A looping clip of zero length ends as well, because the fmod below would yield NaN for it.
  if (!voice.loop || length <= 0.0)
    return false;
  // Keeps the overshoot: a 2 s loop at 1.9 s that moves on by 0.3 s lands at 0.2 s.
  voice.position = std::fmod(voice.position, length);
  return true;
}

void AudioSystem::FrameStart() {
  double seconds = Engine::Current().time().unscaledDeltaTime();
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (Advance(it->second, seconds)) {
      ++it;
      continue;
    }
    backend_->Stop(it->first);
    // The erase returns the next voice, so the loop steps forward itself only when a voice stays.
    it = voices_.erase(it);
  }
}

void AudioSystem::LateFrame() {
  for (auto& [id, voice] : voices_) {
    float gain = GainOf(voice);
    if (gain == voice.sentGain)
      continue;
    voice.sentGain = gain;
    backend_->SetGain(id, gain);
  }
}

}  // namespace engine
