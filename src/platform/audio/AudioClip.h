// A sound held in memory: interleaved PCM samples (mono or stereo) at a sample rate, under a name.
// A clip never changes once made, so one clip can be shared by every player. A deferred clip
// knows its length at once and makes its samples on first use, so sound nobody hears is never
// synthesised.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // Float samples in [-1, 1], interleaved when stereo. Throws std::invalid_argument naming a bad
  // channel count, sample rate, or a sample count that does not fill whole frames.
  AudioClip(std::string name, std::vector<float> samples, int channels = 1,
            int sampleRate = kDefaultSampleRate);
  // Samples made by `render` on first use (from any thread, once); `frames` is their length.
  // Throws std::invalid_argument as above; samples() throws when `render` makes another length.
  using Render = std::function<std::vector<float>()>;
  AudioClip(std::string name, std::size_t frames, Render render, int channels = 1,
            int sampleRate = kDefaultSampleRate);
  // 16-bit PCM, converted to float.
  static AudioClip FromPcm16(std::string name, const std::vector<std::int16_t>& samples,
                             int channels = 1, int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  // Frames: one sample per channel.
  std::size_t frameCount() const { return frames_; }
  // Seconds.
  double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
  const std::vector<float>& samples() const;
  // Whether the samples are made yet.
  bool isRendered() const;
  // Sample of `channel` at `frame`.
  float At(std::size_t frame, int channel = 0) const {
    return samples()[frame * static_cast<std::size_t>(channels_) +
                     static_cast<std::size_t>(channel)];
  }

 private:
  void CheckFormat() const;

  std::string name_;
  mutable std::vector<float> samples_;
  mutable Render render_;
  mutable std::once_flag rendered_;
  mutable std::atomic<bool> isRendered_ = false;
  std::size_t frames_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
