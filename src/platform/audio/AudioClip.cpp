/*
 * Holds a clip's samples in one of two ways: given whole at construction, or made by a stored
 * function when samples() is first called. Both constructors end up behind the same once flag, so
 * samples() needs no separate path for either. The frame count is fixed at construction, and a
 * late render must match it.
 */
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

// The frame count is worked out before CheckFormat runs, so zero is kept out of the division and a
// negative count is made positive first. Six samples in two channels give 3 frames.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      frames_(channels == 0 ? 0 : samples_.size() / static_cast<std::size_t>(std::abs(channels))),
      channels_(channels),
      sampleRate_(sampleRate) {
  CheckFormat();
  if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
    throw std::invalid_argument(
        fmt::format("audio clip '{}': {} samples do not fill {}-channel frames", name_,
                    samples_.size(), channels_));
  // Spends the once flag, so samples() skips the render step; render_ is empty here and calling it
  // would throw.
  std::call_once(rendered_, [] {});
  isRendered_ = true;
}

AudioClip::AudioClip(std::string name, std::size_t frames, Render render, int channels,
                     int sampleRate)
    : name_(std::move(name)),
      render_(std::move(render)),
      frames_(frames),
      channels_(channels),
      sampleRate_(sampleRate) {
  CheckFormat();
}

const std::vector<float>& AudioClip::samples() const {
  // Other threads wait here while one renders. If the render throws, the flag stays unspent and
  // render_ is kept, so the next call tries again.
  std::call_once(rendered_, [this] {
    std::vector<float> made = render_();
    if (made.size() != frames_ * static_cast<std::size_t>(channels_))
      throw std::invalid_argument(fmt::format("audio clip '{}': rendered {} samples, not {}", name_,
                                              made.size(),
                                              frames_ * static_cast<std::size_t>(channels_)));
    samples_ = std::move(made);
    // Frees whatever the function captured, which is not needed again.
    render_ = nullptr;
    isRendered_ = true;
  });
  return samples_;
}

bool AudioClip::isRendered() const {
  return isRendered_;
}

void AudioClip::CheckFormat() const {
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument(
        fmt::format("audio clip '{}': {} channels (1 or 2 expected)", name_, channels_));
  if (sampleRate_ <= 0)
    throw std::invalid_argument(
        fmt::format("audio clip '{}': sample rate {} is not positive", name_, sampleRate_));
}

AudioClip AudioClip::FromPcm16(std::string name, const std::vector<std::int16_t>& samples,
                               int channels, int sampleRate) {
  std::vector<float> converted(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; 32767 lands just below 1.
  for (std::size_t i = 0; i < samples.size(); ++i)
    converted[i] = samples[i] / 32768.0f;
  return AudioClip(std::move(name), std::move(converted), channels, sampleRate);
}

}  // namespace engine
