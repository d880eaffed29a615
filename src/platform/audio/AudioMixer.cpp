/*
 * Keeps a list of named groups, each paired with a level in decibels, and turns that level into
 * the linear factor a voice is multiplied by. Levels are set and read by parameter name, while the
 * gain is looked up by the group's address. AddGroup keeps both names unique, so the first match
 * of a search is also the only one.
 */
#include "platform/audio/AudioMixer.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace engine {

float AudioMixer::DecibelsToGain(float decibels) {
  if (decibels <= kSilentDecibels)
    return 0.0f;
  // Twenty decibels are a factor of ten in amplitude: -20 dB gives 0.1, -6 dB about 0.5, and the
  // upper limit of 20 dB gives 10.
  return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer AudioMixer::WithStandardGroups() {
  AudioMixer mixer;
  mixer.AddGroup(std::string(kMusicGroup), std::string(kMusicVolume));
  mixer.AddGroup(std::string(kEffectsGroup), std::string(kEffectsVolume));
  return mixer;
}

const AudioMixerGroup& AudioMixer::AddGroup(std::string name, std::string volumeParameter) {
  if (FindGroup(name))
    throw std::invalid_argument(fmt::format("mixer group '{}' exists already", name));
  if (FindParameter(volumeParameter))
    throw std::invalid_argument(
        fmt::format("mixer parameter '{}' exists already", volumeParameter));
  auto group = std::make_unique<AudioMixerGroup>(
      AudioMixerGroup{std::move(name), std::move(volumeParameter)});
  // The group lives on the heap, so when the vector grows only the pointer moves and references
  // returned earlier stay valid.
  slots_.push_back({std::move(group), 0.0f});
  return *slots_.back().group;
}

const AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const Slot& slot : slots_)
    if (slot.group->name == name)
      return slot.group.get();
  return nullptr;
}

const AudioMixerGroup& AudioMixer::Group(std::string_view name) const {
  if (const AudioMixerGroup* group = FindGroup(name))
    return *group;
  throw std::out_of_range(fmt::format("no mixer group named '{}'", name));
}

void AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  Slot* slot = FindParameter(parameter);
  if (!slot)
    throw std::invalid_argument(fmt::format("no mixer parameter named '{}'", parameter));
  // NaN needs its own test, since it compares false with everything and would pass the upper
  // bound.
  if (std::isnan(decibels) || decibels > kMaxDecibels)
    throw std::invalid_argument(
        fmt::format("mixer parameter '{}': {} dB is out of range", parameter, decibels));
  slot->decibels = decibels;
}

float AudioMixer::GetFloat(std::string_view parameter) const {
  const Slot* slot = FindParameter(parameter);
  if (!slot)
    throw std::invalid_argument(fmt::format("no mixer parameter named '{}'", parameter));
  return slot->decibels;
}

float AudioMixer::Gain(const AudioMixerGroup* group) const {
  if (!group)
    return 1.0f;
  // Compares addresses, not names: a group of another mixer counts as no group, even under the
  // same name.
  for (const Slot& slot : slots_)
    if (slot.group.get() == group)
      return DecibelsToGain(slot.decibels);
  return 1.0f;
}

AudioMixer::Slot* AudioMixer::FindParameter(std::string_view parameter) {
  for (Slot& slot : slots_)
    if (slot.group->volumeParameter == parameter)
      return &slot;
  return nullptr;
}

const AudioMixer::Slot* AudioMixer::FindParameter(std::string_view parameter) const {
  return const_cast<AudioMixer*>(this)->FindParameter(parameter);
}

}  // namespace engine
