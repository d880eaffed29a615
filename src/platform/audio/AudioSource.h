// A player on an object: one clip of its own (Play, Stop, Pause) and any number of one-shots
// layered over it, at a volume, sent to a mixer group. Needs the AudioSystem installed.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace engine {

struct AudioMixerGroup;
class AudioSystem;

class AudioSource : public Component {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Stops the clip playing now, if any.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float volume() const { return volume_; }
  // Clamped to [0, 1]; throws std::invalid_argument for NaN. Applies to the one-shots too.
  void SetVolume(float volume);
  bool loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  const AudioMixerGroup* outputGroup() const { return group_; }
  // Takes effect at the next Play or PlayOneShot.
  void SetOutputGroup(const AudioMixerGroup* group) { group_ = group; }

  // Plays the clip from its start; throws std::logic_error naming the object when it has none.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once at volume × volumeScale, overlapping whatever plays already.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  // The clip or a one-shot is sounding.
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;

  void OnDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  AudioSystem& system() const;
  void StopAll();
  void ForgetEndedOneShots() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  const AudioMixerGroup* group_ = nullptr;
  VoiceId main_ = 0;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
