/*
 * Plays generated clips through an AudioSource and watches them as voices of the AudioSystem. Time
 * passes only as the engine runs frames, 60 to the second, so lengths, pauses and loops can be
 * checked without a sound device. The gain of a voice combines the source's volume, the one-shot's
 * own scale and the level of the mixer group.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/EngineSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// A tone of `seconds` at 44100 Hz.
std::shared_ptr<const AudioClip> Clip(const char* name, double seconds) {
  // One channel, so 0.5 s makes 22050 samples.
  std::vector<float> samples(static_cast<std::size_t>(seconds * 44100), 0.25f);
  return std::make_shared<AudioClip>(name, std::move(samples));
}

struct AudioFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  // The comma expression installs the core systems before the audio system is added, all within a
  // member initializer.
  AudioSystem& audio = (InstallCoreSystems(engine), engine.AddSystem<AudioSystem>());
  GameObject& object = engine.scenes().activeScene().CreateObject("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();

  // Adding 0.5 rounds to the nearest frame: 0.65 s gives 39 frames. Plain truncation could lose
  // one when the product falls just below a whole number.
  void RunFor(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(AudioFixture, OneShotsOverlapAndEndAfterTheirLength) {
  source.PlayOneShot(Clip("short", 0.5));
  RunFor(0.25);
  source.PlayOneShot(Clip("long", 1.0));
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 2u);
  // 0.55 s have passed since the first started, and 0.3 s since the second.
  RunFor(0.3);  // the first is over
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 1u);
  RunFor(0.65);  // the second at 0.95 s of its 1 s
  EXPECT_EQ(audio.voiceCount(), 1u);
  // Completes the second clip's full second: 0.3 + 0.65 + 0.05.
  RunFor(0.05);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioFixture, ClipPlaysOnceOrLoopsPausesAndStops) {
  source.SetClip(Clip("tune", 1.0));
  source.Play();
  RunFor(0.5);
  EXPECT_NEAR(source.time(), 0.5, 1e-9);
  RunFor(0.6);
  EXPECT_FALSE(source.isPlaying());

  source.SetLoop(true);
  source.Play();
  RunFor(2.25);
  EXPECT_TRUE(source.isPlaying());
  // After two full rounds of the one-second clip, 0.25 s of the third have played.
  EXPECT_NEAR(source.time(), 0.25, 1e-6);

  source.Pause();
  RunFor(1.0);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-6);
  source.UnPause();
  // Playback continues from 0.25 s, as the paused second doesn't count.
  RunFor(0.5);
  EXPECT_NEAR(source.time(), 0.75, 1e-6);

  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioFixture, GainIsVolumeTimesTheGroupLevel) {
  source.SetOutputGroup(&audio.mixer().Group("SE"));
  source.SetClip(Clip("tune", 5.0));
  source.SetVolume(0.5f);
  source.Play();
  source.PlayOneShot(Clip("hit", 5.0), 0.5f);
  audio.mixer().SetFloat("SEVolume", -6.0206f);
  engine.RunFrame();
  std::vector<VoiceState> voices = audio.Voices();
  ASSERT_EQ(voices.size(), 2u);
  // Volume 0.5 times a group level of 0.5 gives 0.25. The one-shot's own scale of 0.5 halves that
  // to 0.125.
  EXPECT_NEAR(voices[0].gain, 0.25f, 1e-4);
  EXPECT_NEAR(voices[1].gain, 0.125f, 1e-4);

  source.SetVolume(3.0f);  // clamped to 1
  audio.mixer().SetFloat("SEVolume", -80.0f);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  for (const VoiceState& voice : audio.Voices())
    EXPECT_EQ(voice.gain, 0.0f);
}

TEST_F(AudioFixture, DisablingOrDestroyingTheObjectSilencesIt) {
  source.SetClip(Clip("tune", 5.0));
  source.Play();
  source.PlayOneShot(Clip("hit", 5.0));
  // Disabling drops both voices at once, with no frame in between; after Destroy a frame is run
  // first.
  object.SetActive(false);
  EXPECT_EQ(audio.voiceCount(), 0u);

  object.SetActive(true);
  source.Play();
  engine.scenes().activeScene().Destroy(object);
  engine.RunFrame();
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioFixture, MisuseThrowsNamingTheObject) {
  // No clip has been set, so there is nothing to play.
  EXPECT_THROW(source.Play(), std::logic_error);
  EXPECT_THROW(source.PlayOneShot(nullptr), std::invalid_argument);
  EXPECT_THROW(source.PlayOneShot(Clip("hit", 0.1), -1.0f), std::invalid_argument);
  try {
    source.Play();
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("'Speaker'"), std::string::npos);
  }
  // Three samples can't be split evenly between two channels.
  EXPECT_THROW(AudioClip("odd", std::vector<float>(3), 2), std::invalid_argument);
  EXPECT_THROW(AudioClip("surround", {}, 6), std::invalid_argument);
}
