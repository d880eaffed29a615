// The synthesised clips: all there, audible, never clipping, of the right length; the music
// loops without a click; the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/sound/Clips.h"
#include "assets/sound/Score.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

struct Expected {
  const char* name;
  double minSeconds;
  double maxSeconds;
  int channels;
};

// Music loops of 16..30 s; fanfares of about 3.8 s and 3 s; UI sounds short; effects under 1.5 s.
const Expected kClips[] = {
    {"home", 16, 30, 2},
    {"battle", 16, 30, 2},
    {"victory", 3.75, 3.85, 2},
    {"defeat", 2.95, 3.05, 2},
    {"select", 0.05, 0.3, 1},
    {"cancel", 0.05, 0.3, 1},
    {"shoot", 0.05, 1.5, 1},
    {"blockDestroy", 0.05, 1.5, 1},
    {"unitDestroy", 0.05, 1.5, 1},
    {"attackPunch", 0.05, 1.5, 1},
    {"attackCannon", 0.05, 1.5, 1},
    {"attackNinja", 0.05, 1.5, 1},
    {"attackKnight", 0.05, 1.5, 1},
    {"heal", 0.05, 1.5, 1},
    {"shootBowgun", 0.05, 1.5, 1},
    {"hitBowgun", 0.05, 1.5, 1},
    {"shootRocketLauncher", 0.05, 1.5, 1},
    {"hitRocketLauncher", 0.05, 1.5, 1},
    {"hitGel", 0.05, 1.5, 1},
    {"hitMud", 0.05, 1.5, 1},
    {"hitPoison", 0.05, 1.5, 1},
    {"generateGas", 0.05, 1.5, 1},
};

// Root mean square, summed in double so that long clips keep their precision. The divisor is at
// least 1, so an empty clip gives 0 instead of a division by zero. Samples 0.5 and -0.5 give
// sqrt(0.5 / 2) = 0.5.
double Rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples)
    sum += double(s) * s;
  return std::sqrt(sum / std::max<std::size_t>(samples.size(), 1));
}

}  // namespace

TEST(SoundClips, EveryClipIsAudibleUnclippedAndOfItsLength) {
  const ClipLibrary& clips = ClipLibrary::Shared();
  // The loop below looks up the names of the table only; the equal count makes a clip added to the
  // library without a row here fail.
  EXPECT_EQ(clips.names().size(), std::size(kClips));
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    const auto& clip = clips.Get(e.name);
    EXPECT_EQ(clip->name(), e.name);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), e.channels);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
    float peak = 0.0f;
    for (float s : clip->samples())
      peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
    // The peak alone could come from a single spike, so the mean level is checked as well.
    EXPECT_GT(Rms(clip->samples()), 0.02);
    // Ends quietly: no click when a one-time sound stops.
    if (std::string(e.name) != "home" && std::string(e.name) != "battle") {
      // Every channel is checked at its last frame. The two music tracks are left out because they
      // loop; the next test looks at their seam.
      for (int c = 0; c < clip->channels(); ++c)
        EXPECT_LT(std::fabs(clip->At(clip->frameCount() - 1, c)), 0.01f);
    }
  }
  EXPECT_THROW(clips.Get("explosion"), std::out_of_range);
}

TEST(SoundClips, MusicLoopsWithoutAStep) {
  for (const char* name : {"home", "battle"}) {
    SCOPED_TRACE(name);
    const auto& clip = ClipLibrary::Shared().Get(name);
    std::size_t last = clip->frameCount() - 1;
    for (int c = 0; c < clip->channels(); ++c) {
      // The jump from the last sample back to the first is no larger than the loudest step
      // within the track, and small in itself.
      float largestStep = 0.0f;
      for (std::size_t i = 1; i <= last; ++i)
        largestStep = std::max(largestStep, std::fabs(clip->At(i, c) - clip->At(i - 1, c)));
      float seam = std::fabs(clip->At(0, c) - clip->At(last, c));
      EXPECT_LE(seam, largestStep);
      EXPECT_LT(seam, 0.05f);
    }
  }
}

TEST(SoundClips, SynthesisIsDeterministicAndEveryClipIsAnAsset) {
  // A second library besides the shared one, so its samples are made again. They are compared for
  // exact equality, without a tolerance.
  ClipLibrary again;
  const ClipLibrary& shared = ClipLibrary::Shared();
  for (const std::string& name : shared.names()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(again.Get(name)->samples(), shared.Get(name)->samples());
  }
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine::InstallCoreSystems(engine);
  auto& assets = engine.GetSystem<engine::Assets>();
  shared.RegisterAssets(assets);
  std::shared_ptr<engine::AudioClip> loaded;
  // The coroutine uses the captures stored in this lambda object, so `load` has to stay alive
  // until the task is finished. Calling a temporary lambda here would leave the captures dangling.
  auto load = [&]() -> engine::Task<void> {
    loaded = co_await assets.LoadAsync<engine::AudioClip>("Sound/heal");
  };
  auto task = load();
  engine.RunFrame();
  engine.RunFrame();
  ASSERT_NE(loaded, nullptr);
  // The same pointer, not just equal samples: the registered asset is the library's own clip.
  EXPECT_EQ(loaded.get(), shared.Get("heal").get());
}

TEST(SoundClips, ScoreTextErrorsNameTheToken) {
  // Three tokens give two notes, because the rest takes up time without being returned as a note.
  EXPECT_EQ(sound::ParseNotes("A4:1 r:.5 C#5:.5").size(), 2u);
  EXPECT_EQ(sound::ParseNotes("A4:1")[0].midi, 69);
  // In turn: a letter that is no note, a missing length, a missing octave and a length of zero.
  for (const char* bad : {"H4:1", "A4", "A:1", "A4:0"}) {
    SCOPED_TRACE(bad);
    try {
      sound::ParseNotes(bad);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
    }
  }
  EXPECT_THROW(sound::ChordTones("Fmaj9", 4), std::invalid_argument);
  // D in octave 4 is 62, and a minor chord adds 3 and 7 semitones, which gives 65 and 69.
  EXPECT_EQ(sound::ChordTones("Dm", 4), (std::vector<int>{62, 65, 69}));
}

// A headless run plays its sounds on a silent clock: a clip knows its length at once and is
// synthesised only when its samples are first asked for, or all of them for a real device.
TEST(SoundClips, AClipIsSynthesisedOnlyWhenItsSamplesAreFirstNeeded) {
  ClipLibrary lazy;
  for (const std::string& name : lazy.names()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(lazy.Get(name)->isRendered());
    EXPECT_GT(lazy.Get(name)->length(), 0.0);
  }
  const auto& battle = lazy.Get("battle");
  EXPECT_EQ(battle->samples().size(), battle->frameCount() * 2);
  EXPECT_TRUE(battle->isRendered());
  EXPECT_FALSE(lazy.Get("home")->isRendered());
  lazy.Synthesise();
  for (const std::string& name : lazy.names())
    EXPECT_TRUE(lazy.Get(name)->isRendered()) << name;
}
