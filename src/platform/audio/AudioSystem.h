// The audio service: owns the mixer and the backend, and keeps every playing voice's clock, so
// positions, loops and ends behave the same with a device or without one (headless).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

namespace engine {

// What one voice is doing (for inspection and tests).
struct VoiceState {
  VoiceId id;
  std::shared_ptr<const AudioClip> clip;
  VoiceKind kind;
  float gain;  // effective: volume times the group's gain
  double position;
  bool paused;
};

class AudioSystem : public EngineSystem {
 public:
  // With the standard music and effects groups, on `backend` (null: silent).
  AudioSystem();
  explicit AudioSystem(std::unique_ptr<IAudioBackend> backend);
  ~AudioSystem() override;

  // The system of the running engine; throws std::logic_error when it is not installed.
  static AudioSystem& Get();

  AudioMixer& mixer() { return mixer_; }
  IAudioBackend& backend() { return *backend_; }

  // Starts a voice; `volume` is the player's level (0..1) before the group's gain.
  VoiceId Start(std::shared_ptr<const AudioClip> clip, bool loop, VoiceKind kind,
                const AudioMixerGroup* group, float volume);
  void SetVolume(VoiceId id, float volume);
  void SetPaused(VoiceId id, bool paused);
  void Stop(VoiceId id);
  // Started, not yet at its end, not stopped and not paused.
  bool IsPlaying(VoiceId id) const;
  bool Exists(VoiceId id) const { return voices_.count(id) > 0; }
  // Seconds into the clip (0 for an unknown voice).
  double Position(VoiceId id) const;
  std::size_t voiceCount() const { return voices_.size(); }
  // Every voice, oldest first.
  std::vector<VoiceState> Voices() const;

  // Moves every clock on by the frame's unscaled time; ended voices go.
  void FrameStart() override;
  // Sends the gains that changed (volumes, tweens and mixer levels of this frame).
  void LateFrame() override;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    bool loop;
    VoiceKind kind;
    const AudioMixerGroup* group;
    float volume;
    float sentGain;
    bool paused = false;
    double position = 0.0;
  };
  float GainOf(const Voice& voice) const { return voice.volume * mixer_.Gain(voice.group); }
  // Moves a voice's clock on; false once it ran to its end.
  static bool Advance(Voice& voice, double seconds);

  AudioMixer mixer_;
  std::unique_ptr<IAudioBackend> backend_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
