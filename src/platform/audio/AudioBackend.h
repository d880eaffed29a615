// Where the voices the AudioSystem tracks become sound. The system keeps every voice's clock and
// gain; a backend only mirrors starts, stops, pauses and gains onto a device.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 is no voice

// A source's own playback (music, a looping sound) or a one-shot layered over it.
enum class VoiceKind { Main, OneShot };

struct VoiceStart {
  VoiceId id;
  std::shared_ptr<const AudioClip> clip;
  bool loop;
  VoiceKind kind;
  float gain;  // linear, source volume times group gain
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // True when the sound reaches a device.
  virtual bool audible() const = 0;
  virtual void Start(const VoiceStart& voice) = 0;
  virtual void SetGain(VoiceId id, float gain) = 0;
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  // Also called when a voice ran to its end.
  virtual void Stop(VoiceId id) = 0;
};

// No device: silence. Playback still follows the system's clocks.
class NullAudioBackend final : public IAudioBackend {
 public:
  bool audible() const override { return false; }
  void Start(const VoiceStart&) override {}
  void SetGain(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  void Stop(VoiceId) override {}
};

}  // namespace engine
