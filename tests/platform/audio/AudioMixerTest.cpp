/*
 * Checks how the mixer turns the decibel level of a named volume into a gain for its group, and
 * which names and values it refuses. Levels are set through parameter names such as "BGMVolume"
 * and read back as gain through the group.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace engine;

namespace {

// Returns the message of the expected exception. If nothing is thrown, the fallback text contains
// none of the names searched for, so the check fails.
template <class Exception, class Fn>
std::string MessageOf(Fn&& fn) {
  try {
    fn();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace

TEST(AudioMixer, VolumesInDecibelsScaleTheirGroupOnly) {
  struct Case {
    float decibels;
    float gain;
  };
  // The gain is 10^(dB / 20): -20 dB gives 0.1 and -6.0206 dB about 0.5. From -80 dB down it
  // counts as silence.
  const Case cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f},
                        {-80.0f, 0.0f}, {-120.0f, 0.0f},  {6.0206f, 2.0f}};
  AudioMixer mixer = AudioMixer::WithStandardGroups();
  const AudioMixerGroup& music = mixer.Group("BGM");
  const AudioMixerGroup& effects = mixer.Group("SE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decibels);
    mixer.SetFloat("BGMVolume", c.decibels);
    EXPECT_FLOAT_EQ(mixer.GetFloat("BGMVolume"), c.decibels);
    EXPECT_NEAR(mixer.Gain(&music), c.gain, 1e-4);
    EXPECT_FLOAT_EQ(mixer.Gain(&effects), 1.0f);
  }
  mixer.SetFloat("SEVolume", -40.0f);
  EXPECT_NEAR(mixer.Gain(&effects), 0.01f, 1e-6);
  // No group means no change in level.
  EXPECT_FLOAT_EQ(mixer.Gain(nullptr), 1.0f);
}

TEST(AudioMixer, BadNamesAndValuesAreRefusedByName) {
  AudioMixer mixer = AudioMixer::WithStandardGroups();
  EXPECT_NE(MessageOf<std::invalid_argument>([&] {
              mixer.SetFloat("MusicVolume", 0.0f);
            }).find("'MusicVolume'"),
            std::string::npos);
  // Parameter names are case-sensitive.
  EXPECT_NE(
      MessageOf<std::invalid_argument>([&] { mixer.GetFloat("bgmvolume"); }).find("'bgmvolume'"),
      std::string::npos);
  EXPECT_NE(MessageOf<std::out_of_range>([&] { mixer.Group("Voice"); }).find("'Voice'"),
            std::string::npos);
  // NaN compares false with any limit, so a simple range check could let it through.
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_NE(MessageOf<std::invalid_argument>([&] { mixer.SetFloat("SEVolume", nan); }).find("nan"),
            std::string::npos);
  EXPECT_NE(MessageOf<std::invalid_argument>([&] { mixer.SetFloat("SEVolume", 30.0f); }).find("30"),
            std::string::npos);
  // The refused values left the old level in place.
  EXPECT_FLOAT_EQ(mixer.GetFloat("SEVolume"), 0.0f);
  EXPECT_THROW(mixer.AddGroup("BGM", "Other"), std::invalid_argument);
  // Parameter names must be unique too, since SetFloat has only the name to go by.
  EXPECT_THROW(mixer.AddGroup("Voice", "SEVolume"), std::invalid_argument);
}
