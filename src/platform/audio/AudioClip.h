// A sound held in memory: interleaved PCM samples (mono or stereo) at a sample rate, under a name.
// A clip never changes once made, so one clip can be shared by every player.
#pragma once

#include <cstdint>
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
  // 16-bit PCM, converted to float.
  static AudioClip FromPcm16(std::string name, const std::vector<std::int16_t>& samples,
                             int channels = 1, int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  // Frames: one sample per channel.
  std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds.
  double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }
  // Sample of `channel` at `frame`.
  float At(std::size_t frame, int channel = 0) const {
    return samples_[frame * static_cast<std::size_t>(channels_) +
                    static_cast<std::size_t>(channel)];
  }

 private:
  std::string name_;
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

}  // namespace engine
