/*
 * Plays clips through SDL_mixer, or falls back to a silent backend when audio cannot be opened.
 * Starting a voice converts its clip to a cached chunk, picks a channel from the range for its
 * kind, and records which voice holds that channel. Later calls find the channel through the
 * voice's id, and unknown ids are ignored. A voice that ends by itself stays recorded until its
 * channel is used again.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/Log.h"

namespace engine::sdl {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
// Channels below kMainChannels carry the sources' own clips (the music); one-shots use the rest.
constexpr int kMainChannels = 8;

// Lowest byte first, as WAV requires on any machine: 0x01020304 is stored as 04 03 02 01.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  for (int i = 0; i < 2; ++i)
    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// The tag must have at least four characters; its terminator is not copied.
void AppendTag(std::vector<std::uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// The clip as a 16-bit PCM WAV image, which SDL_mixer converts to the device's format.
std::vector<std::uint8_t> WavImage(const AudioClip& clip) {
  const auto& samples = clip.samples();
  auto channels = static_cast<std::uint16_t>(clip.channels());
  auto rate = static_cast<std::uint32_t>(clip.frequency());
  auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  AppendTag(out, "RIFF");
  // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36.
  AppendU32(out, 36 + dataBytes);
  AppendTag(out, "WAVE");
  AppendTag(out, "fmt ");
  AppendU32(out, 16);
  AppendU16(out, 1);  // PCM
  AppendU16(out, channels);
  AppendU32(out, rate);
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  AppendU32(out, rate * channels * 2);
  AppendU16(out, static_cast<std::uint16_t>(channels * 2));
  AppendU16(out, 16);
  AppendTag(out, "data");
  AppendU32(out, dataBytes);
  for (float s : samples) {
    // Clamping first keeps loud samples from wrapping around: 1.5 becomes 32767, and -1 becomes
    // -32767.
    long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    AppendU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return out;
}

// Room for the music and a few effects at once before SDL_mixer's sum clips.
constexpr float kHeadroom = 0.7f;

// Full gain gives 0.7 * 128 = 89.6, rounded to 90, so no voice reaches the mixer's maximum.
int MixVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * kHeadroom * MIX_MAX_VOLUME));
}

// owner_ and channelOf_ are two directions of one mapping and must change together. Id 0 in owner_
// means that no voice holds the channel.
class SdlAudioBackend final : public IAudioBackend {
 public:
  SdlAudioBackend() : owner_(kChannels, 0) { Mix_AllocateChannels(kChannels); }
  ~SdlAudioBackend() override {
    // Channels are halted before the chunks they may be playing are freed.
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks_)
      Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    // Balances the SDL_InitSubSystem call in CreateSdlAudioBackend.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool audible() const override { return true; }

  void Start(const VoiceStart& voice) override {
    Mix_Chunk* chunk = ChunkOf(voice.clip);
    if (!chunk)
      return;
    int channel = FreeChannel(voice.kind);
    if (channel < 0)
      return;  // every effects channel busy: this one stays silent
    // Set before playback, so the first samples already have the right gain.
    Mix_Volume(channel, MixVolume(voice.gain));
    if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) < 0)
      return;
    // The channel's former voice has ended or was just replaced. Without this, its id would still
    // steer the channel that now plays another voice.
    Release(owner_[channel]);
    owner_[channel] = voice.id;
    channelOf_[voice.id] = channel;
  }

  void SetGain(VoiceId id, float gain) override {
    if (int channel = ChannelOf(id); channel >= 0)
      Mix_Volume(channel, MixVolume(gain));
  }

  void SetPaused(VoiceId id, bool paused) override {
    int channel = ChannelOf(id);
    if (channel < 0)
      return;
    // SDL_mixer counts a paused channel as playing, so FreeChannel does not treat it as silent.
    if (paused)
      Mix_Pause(channel);
    else
      Mix_Resume(channel);
  }

  void Stop(VoiceId id) override {
    int channel = ChannelOf(id);
    if (channel < 0)
      return;
    Mix_HaltChannel(channel);
    owner_[channel] = 0;
    channelOf_.erase(id);
  }

 private:
  struct CachedChunk {
    std::shared_ptr<const AudioClip> clip;  // keeps the address from being reused
    Mix_Chunk* chunk;
  };

  Mix_Chunk* ChunkOf(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end())
      return it->second.chunk;
    std::vector<std::uint8_t> wav = WavImage(*clip);
    // The chunk gets its own converted samples, so the local WAV bytes may go afterwards. The
    // final 1 makes SDL_mixer close the stream.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk)
      log::Warn("audio clip '{}' could not be converted: {}", clip->name(), Mix_GetError());
    // A failed conversion is cached as null, so the warning appears once per clip and later starts
    // stay silent. Entries live as long as the backend.
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
  }

  // A silent channel of the kind's range; for the music, the first channel when all are busy.
  int FreeChannel(VoiceKind kind) const {
    bool main = kind == VoiceKind::Main;
    int first = main ? 0 : kMainChannels;
    int end = main ? kMainChannels : kChannels;
    for (int channel = first; channel < end; ++channel)
      if (!Mix_Playing(channel))
        return channel;
    return main ? 0 : -1;
  }

  int ChannelOf(VoiceId id) const {
    auto it = channelOf_.find(id);
    return it == channelOf_.end() ? -1 : it->second;
  }

  void Release(VoiceId previous) {
    if (previous != 0)
      channelOf_.erase(previous);
  }

  std::map<const AudioClip*, CachedChunk> chunks_;
  std::vector<VoiceId> owner_;  // by channel
  std::map<VoiceId, int> channelOf_;
};

}  // namespace

std::unique_ptr<IAudioBackend> CreateSdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn("no audio: {}; the game runs silent", SDL_GetError());
    return std::make_unique<NullAudioBackend>();
  }
  // The 2 is stereo output, unrelated to the 32 mixing channels. A buffer of 1024 frames lasts
  // about 23 ms at 44100 Hz.
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    log::Warn("no audio device: {}; the game runs silent", Mix_GetError());
    // No backend will exist to shut the subsystem down, so it is done here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioBackend>();
  }
  return std::make_unique<SdlAudioBackend>();
}

}  // namespace engine::sdl
