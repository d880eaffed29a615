// The sound object's players in a headless run: music continuity and fades, the fanfares'
// silence and return, the effects and their channels, one sound object across scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/EngineSetup.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shell/SoundAction.h"
#include "shell/SoundBGM.h"
#include "shell/SoundClick.h"
#include "shell/SoundObject.h"
#include "shell/SoundSingleton.h"
#include "shell/SoundUI.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kFade = 2.0;          // seconds of a music change's fade out
constexpr double kMusicReturn = 10.0;  // seconds of the music's return after a fanfare

struct SoundFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  // Members are initialised in the order they are declared, so the comma expression installs the
  // core systems before the audio system is added, and both exist when the next member builds the
  // sound object. Moving these lines changes that order.
  AudioSystem& audio = (InstallCoreSystems(engine), engine.AddSystem<AudioSystem>());
  GameObject& sound = SoundObject::Build(engine.scenes().persistentScene());

  SoundFixture() { engine.RunFrame(); }  // the players start

  SoundBGM& bgm() { return *SoundBGM::Instance(); }
  AudioSource& music() { return bgm().audioSource(); }
  AudioSource& player(const char* name) { return *sound.Child(name).GetComponent<AudioSource>(); }

  void RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not lose
    // one: 2.1 s gives 126 frames, not 125.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
      engine.RunFrame();
  }
  std::string musicClip() { return music().clip() ? music().clip()->name() : "none"; }
  // Names of the one-shots sounding, oldest first.
  std::vector<std::string> OneShots() {
    std::vector<std::string> names;
    for (const VoiceState& voice : audio.Voices())
      if (voice.kind == VoiceKind::OneShot)
        names.push_back(voice.clip->name());
    return names;
  }
  void StartHomeMusic() {
    bgm().Home();
    // Waits a little longer than a full fade, so the music is at its place whether or not a fade
    // came first.
    RunFor(kFade + 0.1);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(musicClip(), "home");
    ASSERT_TRUE(music().isPlaying());
  }
};

template <class ClickSound>
void AddButton(GameObject& canvas, const char* name, float x) {
  canvas.scene().Instantiate(
      [x](GameObject& o) {
        // The two buttons are 160 wide and their positions 400 apart, which leaves a gap of 240,
        // so a press on one cannot hit the other.
        o.AddComponent<RectTransform>().SetAnchorsPoint({0.5f, 0.5f}, {160, 80}, {x, 0});
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        o.AddComponent<ClickSound>();
      },
      name, &canvas);
}

}  // namespace

TEST_F(SoundFixture, SameMusicCarriesOnAndAnotherFadesOutBeforeStartingAtFullVolume) {
  StartHomeMusic();
  RunFor(1.0);
  double before = music().time();
  bgm().Home();  // the stage select wants the same music
  RunFor(1.0);
  EXPECT_EQ(musicClip(), "home");
  // The position moved on by exactly the time that passed, so the second Home() did not restart
  // the clip. Only about two seconds have played by then, far from the loop point at 16 s or
  // later.
  EXPECT_NEAR(music().time(), before + 1.0, 1e-6);
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);

  bgm().Battle();
  RunFor(1.0);
  EXPECT_EQ(musicClip(), "home");
  EXPECT_TRUE(music().isPlaying());
  // One second into a fade of two seconds is half volume. The tolerance is the volume change of
  // two frames, about 0.017.
  EXPECT_NEAR(music().volume(), 0.5f, 2 * kFrame / kFade);
  // 1.9 s into the fade the volume is near 0.05 and the old clip still plays; 0.2 s later the fade
  // is over and battle has been running for about 0.1 s.
  RunFor(0.9);
  EXPECT_EQ(musicClip(), "home");
  EXPECT_LT(music().volume(), 0.1f);
  RunFor(0.2);
  EXPECT_EQ(musicClip(), "battle");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);
  EXPECT_LT(music().time(), 0.2);
  EXPECT_EQ(bgm().currentClip()->name(), "battle");
}

TEST_F(SoundFixture, AMusicChangeDuringAFadeReplacesIt) {
  StartHomeMusic();
  bgm().Battle();
  RunFor(1.0);
  bgm().Home();  // home still sounds, but battle is current: a new fade from half volume
  RunFor(1.0);
  EXPECT_EQ(musicClip(), "home");
  // The second fade also takes two seconds but starts from 0.5, so after one second it is at 0.5 *
  // 0.5 = 0.25.
  EXPECT_NEAR(music().volume(), 0.25f, 2 * kFrame / kFade);
  RunFor(1.1);
  EXPECT_EQ(musicClip(), "home");
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);
  EXPECT_LT(music().time(), 0.2);  // started again
}

TEST_F(SoundFixture, FanfareSilencesTheMusicAtOnceAndBringsItBackOverTenSeconds) {
  struct Case {
    const char* clip;
    std::function<void(SoundUI&)> play;
    double silence;
    // RunFor counts frames, so at scale 0 the same real time passes while game time stands still.
    // The return of the music must therefore not depend on game time.
    double timeScale;
  };
  const Case cases[] = {
      {"victory", [](SoundUI& ui) { ui.Victory(); }, 3.8, 1.0},
      {"defeat", [](SoundUI& ui) { ui.Defeat(); }, 3.0, 1.0},
      {"victory", [](SoundUI& ui) { ui.Victory(); }, 3.8, 0.0},  // paused game
  };
  StartHomeMusic();
  // The volume change of three frames in a return of ten seconds, which is 0.005.
  const double tolerance = 3 * kFrame / kMusicReturn;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " at time scale " + std::to_string(c.timeScale));
    engine.time().SetTimeScale(c.timeScale);
    c.play(*SoundUI::Instance());
    // Checked before any frame runs: the music goes silent inside the call, without a fade.
    EXPECT_EQ(music().volume(), 0.0f);
    // An ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(OneShots().empty());
    EXPECT_EQ(OneShots().back(), c.clip);
    RunFor(c.silence - 0.05);
    EXPECT_EQ(music().volume(), 0.0f);
    // The first 0.05 s uses up the rest of the silence, then half the return brings the volume to
    // 0.5. The last wait goes 0.1 s past the end, so the next case starts at full volume.
    RunFor(0.05 + kMusicReturn / 2);
    EXPECT_NEAR(music().volume(), 0.5f, tolerance);
    RunFor(kMusicReturn / 2 + 0.1);
    EXPECT_FLOAT_EQ(music().volume(), 1.0f);
    // The music is muted but not stopped. The three cases take over 40 s, longer than the track,
    // so it has to loop to be playing still.
    EXPECT_EQ(musicClip(), "home");
    EXPECT_TRUE(music().isPlaying());
  }
}

TEST_F(SoundFixture, EveryActionPlaysItsClipOnceOverTheOthers) {
  struct Case {
    std::function<void(SoundAction&)> play;
    const char* clip;
  };
  const Case cases[] = {
      {[](SoundAction& a) { a.Shoot(); }, "shoot"},
      {[](SoundAction& a) { a.BlockDestroy(); }, "blockDestroy"},
      {[](SoundAction& a) { a.UnitkDestroy(); }, "unitDestroy"},
      {[](SoundAction& a) { a.AttackPunch(); }, "attackPunch"},
      {[](SoundAction& a) { a.AttackCannon(); }, "attackCannon"},
      {[](SoundAction& a) { a.AttackNinja(); }, "attackNinja"},
      {[](SoundAction& a) { a.AttackKnight(); }, "attackKnight"},
      {[](SoundAction& a) { a.Heal(); }, "heal"},
      {[](SoundAction& a) { a.ShootBowgun(); }, "shootBowgun"},
      {[](SoundAction& a) { a.HitBowgun(); }, "hitBowgun"},
      {[](SoundAction& a) { a.ShootRocketLauncher(); }, "shootRocketLauncher"},
      {[](SoundAction& a) { a.HitRocketLauncher(); }, "hitRocketLauncher"},
      {[](SoundAction& a) { a.HitGel(); }, "hitGel"},
      {[](SoundAction& a) { a.HitMud(); }, "hitMud"},
      {[](SoundAction& a) { a.HitPoison(); }, "hitPoison"},
      {[](SoundAction& a) { a.GenerateGas(); }, "generateGas"},
      {[](SoundAction& a) { a.PlayByKey(SoundAction::KEY_HIT_GEL); }, "hitGel"},
  };
  // No frame runs inside the loop, so no clip can end and the list grows by one name per call.
  // Comparing the whole list catches a clip that plays twice, is missing or cuts off another.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    c.play(*SoundAction::Instance());
    expected.push_back(c.clip);
    EXPECT_EQ(OneShots(), expected);
  }
  EXPECT_TRUE(player("Action").isPlaying());
  // The effects are at most 1.5 s long, so after 2 s the last of them has ended.
  RunFor(2.0);
  EXPECT_TRUE(OneShots().empty());
  EXPECT_FALSE(player("Action").isPlaying());
}

TEST_F(SoundFixture, UnknownHitKeyThrowsNamingIt) {
  // hitMud is the name of a clip, but PlayByKey does not take clip names; it knows only its own
  // keys and compares them exactly.
  for (std::string key : {"hitMud", "HitGel", ""}) {
    try {
      SoundAction::Instance()->PlayByKey(key);
      ADD_FAILURE() << "no exception for '" << key << "'";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "指定の音ファイルがありません。key: " + key);
    }
  }
  EXPECT_TRUE(OneShots().empty());
}

TEST_F(SoundFixture, MusicFollowsTheMusicVolumeAndEverythingElseTheEffectsVolume) {
  StartHomeMusic();
  SoundUI::Instance()->Select();
  SoundAction::Instance()->Shoot();
  // Volumes are in decibels: -40 gives 10^(-40/20) = 0.01. By the same formula -80 would give
  // 0.0001, which the tolerance of 1e-6 rejects, so the mixer has to treat -80 as full silence.
  audio.mixer().SetFloat("BGMVolume", -40.0f);
  audio.mixer().SetFloat("SEVolume", -80.0f);
  engine.RunFrame();
  for (const VoiceState& voice : audio.Voices()) {
    SCOPED_TRACE(voice.clip->name());
    EXPECT_NEAR(voice.gain, voice.kind == VoiceKind::Main ? 0.01f : 0.0f, 1e-6);
  }
  // The music, the select sound and the shot. A voice at zero gain still counts.
  EXPECT_EQ(audio.voiceCount(), 3u);
}

TEST_F(SoundFixture, ASecondSoundObjectRemovesItselfAndTheMusicCarriesOn) {
  // This scene brings a sound object of its own, which meets the persistent one when the scene is
  // loaded.
  engine.scenes().Register("StageSelect", [](Scene& scene) { SoundObject::Build(scene); });
  StartHomeMusic();
  SoundBGM* first = SoundBGM::Instance();
  SoundSingleton* singleton = SoundSingleton::Instance();
  double before = music().time();

  auto load = engine.scenes().LoadSceneAsync("StageSelect");
  while (!load->isDone())
    engine.RunFrame();
  // One more frame after the load, so that the surplus object is gone before the checks.
  engine.RunFrame();
  SoundBGM::Instance()->Home();
  RunFor(1.0);

  EXPECT_EQ(SoundSingleton::Instance(), singleton);
  EXPECT_EQ(SoundBGM::Instance(), first);
  EXPECT_EQ(engine.scenes().activeScene().Find("Sound"), nullptr);
  EXPECT_EQ(musicClip(), "home");
  // The frames spent on loading come on top of the second in RunFor, so the position is past one
  // second and not equal to it.
  EXPECT_GT(music().time(), before + 1.0);
  EXPECT_FLOAT_EQ(music().volume(), 1.0f);
  // A single voice shows that the removed object did not start any music of its own.
  EXPECT_EQ(audio.voiceCount(), 1u);
}

TEST_F(SoundFixture, ClickSoundsPlayWhenTheirButtonIsClicked) {
  // Only this test needs the user interface, so the system is added here and not in the fixture.
  engine.AddSystem<UiSystem>(engine);
  GameObject& canvas = engine.scenes().activeScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  AddButton<SoundSelect>(canvas, "BtnOk", -200);
  AddButton<SoundCancel>(canvas, "BtnBack", 200);
  UiDriver driver(platform, engine);
  driver.Press("Canvas/BtnOk");
  driver.Press("Canvas/BtnBack");
  // Both names in the order of the presses: each button plays its own sound once, and the first
  // still sounds when the second starts.
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"select", "cancel"}));
}
