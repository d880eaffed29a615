// The mixer: named groups that players send their sound to, each with a volume in decibels
// exposed as a parameter by name ("BGMVolume", "SEVolume").
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioMixerGroup {
  std::string name;
  std::string volumeParameter;
};

class AudioMixer {
 public:
  static constexpr float kSilentDecibels = -80.0f;  // and below: silence
  static constexpr float kMaxDecibels = 20.0f;

  // The game's two channels: music and sound effects.
  static constexpr std::string_view kMusicGroup = "BGM";
  static constexpr std::string_view kMusicVolume = "BGMVolume";
  static constexpr std::string_view kEffectsGroup = "SE";
  static constexpr std::string_view kEffectsVolume = "SEVolume";

  // 1 at 0 dB, 0 at -80 dB and below.
  static float DecibelsToGain(float decibels);

  // A mixer with the music and effects groups, both at 0 dB.
  static AudioMixer WithStandardGroups();

  // A group whose volume parameter starts at 0 dB. Throws std::invalid_argument when the group
  // or the parameter name is taken.
  const AudioMixerGroup& AddGroup(std::string name, std::string volumeParameter);
  // Null when there is no such group.
  const AudioMixerGroup* FindGroup(std::string_view name) const;
  // Throws std::out_of_range naming the group when there is none.
  const AudioMixerGroup& Group(std::string_view name) const;

  // Throws std::invalid_argument naming an unknown parameter, or a value that is not a number
  // or above kMaxDecibels. Values below -80 dB are kept and mean silence.
  void SetFloat(std::string_view parameter, float decibels);
  float GetFloat(std::string_view parameter) const;

  // Linear gain of a group's volume (1 for no group).
  float Gain(const AudioMixerGroup* group) const;

 private:
  struct Slot {
    std::unique_ptr<AudioMixerGroup> group;  // stable address for the players
    float decibels = 0.0f;
  };
  Slot* FindParameter(std::string_view parameter);
  const Slot* FindParameter(std::string_view parameter) const;

  std::vector<Slot> slots_;
};

}  // namespace engine
