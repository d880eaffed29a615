/*
 * Drives a unit's hit points, death handlers, slow effects and health bar through a headless
 * engine, and the delayed removal of objects by the shared destroyer. Each test creates its
 * objects in the active scene and calls Setup before using a status. Damage and healing take
 * effect at once, while effects that last or end after a time are checked after stepping whole
 * frames.
 */
#include "battle/unit/UnitStatus.h"

#include <gtest/gtest.h>

#include "battle/unit/Destroyer.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// The engine is built on the platform, so the platform must stay declared first: members are
// constructed in this order and destroyed in reverse. The systems are installed before a test body
// can add components.
struct UnitStatusFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  UnitStatusFixture() { InstallAppSystems(engine); }

  Scene& scene() { return engine.scenes().activeScene(); }
  UnitStatus& MakeStatus(int hp, std::function<void()> onDestroy = {}) {
    auto& status = scene().CreateObject("Unit").AddComponent<UnitStatus>();
    status.Setup(hp, std::move(onDestroy), 1);
    return status;
  }
  // Steps 60 frames for each second. Adding 0.5 rounds to the nearest frame, so a product that
  // lands just under a whole number does not lose one; 0.15 seconds gives 9 frames.
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(UnitStatusFixture, OverkillRunsTheDeathOnceAndLaterHitsAreIgnored) {
  int deaths = 0;
  UnitStatus& status = MakeStatus(5, [&] { ++deaths; });

  // 5 - 15 leaves -10, which is -200 percent of 5. The second hit would make it -13 if the dead
  // still took damage.
  status.TakeDamage(15);
  status.TakeDamage(3);

  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(status.isDead());
  EXPECT_EQ(status.HP().Value(), -10) << "no clamping at 0, and no damage after death";
  EXPECT_FLOAT_EQ(status.HPPercent(), -200.0f);

  // -10 + 100 would be 90, so the cap at 5 applies even when healing starts below zero.
  status.Heal(100);
  EXPECT_EQ(status.HP().Value(), 5) << "healing is capped at MAX_HP";
  EXPECT_TRUE(status.isDead()) << "healing does not revive";
  status.TakeDamage(50);
  EXPECT_EQ(deaths, 1);
}

TEST_F(UnitStatusFixture, ADeathHandlerThatHitsItsOwnHolderDoesNotDieTwice) {
  int deaths = 0;
  UnitStatus* self = nullptr;
  UnitStatus& status = MakeStatus(1, [&] {
    ++deaths;
    self->TakeDamage(1);
  });
  // The handler reads this pointer only when it runs, so it has to be set before the first hit.
  // The nested hit arrives while the death is still being handled; 1 + 10 = 11 shows that neither
  // handler was repeated.
  self = &status;
  status.AppendOnDestroy([&] { deaths += 10; });

  status.TakeDamage(1);

  EXPECT_EQ(deaths, 11) << "every handler runs, each once";
}

TEST_F(UnitStatusFixture, HPRateFollowsDamageAndHealsUpToMax) {
  UnitStatus& status = MakeStatus(200);
  status.TakeDamage(50);
  EXPECT_FLOAT_EQ(status.HPRate(), 0.75f);
  status.Heal(30);
  EXPECT_EQ(status.HP().Value(), 180);
  status.Heal(30);
  EXPECT_EQ(status.HP().Value(), 200);
  EXPECT_EQ(status.MAX_HP(), 200);
  EXPECT_FLOAT_EQ(status.HPRate(), 1.0f);
}

TEST_F(UnitStatusFixture, OverlappingSlowsKeepStrongestFactorAndLongestTimeThenWearOff) {
  UnitStatus& status = MakeStatus(10);
  // The two parts merge separately: the smaller factor 0.5 comes from the first request and the
  // longer 5 seconds from the second. The strong slow therefore outlasts its own 2 seconds.
  status.OnSlow().OnNext({0.5f, 2.0f});
  status.OnSlow().OnNext({0.8f, 5.0f});
  EXPECT_EQ(status.SlowStatus(), (SlowRequest{0.5f, 5.0f}));

  // 294 frames use up 4.9 of the 5 seconds, and the next 12 go past the end.
  RunSeconds(4.9);
  EXPECT_FLOAT_EQ(status.SlowStatus().factor, 0.5f);
  EXPECT_NEAR(status.SlowStatus().seconds, 0.1f, 1e-3f);

  RunSeconds(0.2);
  EXPECT_EQ(status.SlowStatus(), UnitStatus::DEFAULT_SLOW_STATUS);
}

TEST_F(UnitStatusFixture, InspectorShowsTheBarForThreeSecondsWithLevelAndFill) {
  Subject<Unit> inspector;
  GameObject& unit = scene().CreateObject("Unit");
  GameObject& frame = scene().CreateObject("ImgHealthFrame", &unit);
  auto& fill = scene().CreateObject("ImgHealthBar", &frame).AddComponent<Image>();
  GameObject& levelImg = scene().CreateObject("ImgLevel", &frame);
  auto& level = scene().CreateObject("TxtLevel", &levelImg).AddComponent<Text>();
  auto& status = unit.AddComponent<UnitStatus>();
  // Only the frame is handed over. The fill image and the level text must be found beneath it, so
  // these children have to exist before Setup.
  status.imgHealthFrame = &frame;
  status.Setup(40, {}, 7, inspector.AsObservable());

  EXPECT_EQ(level.text(), "7");
  engine.RunFrame();
  EXPECT_FALSE(frame.activeSelf()) << "hidden until something shows it";

  inspector.OnNext({});
  RunSeconds(2.9);
  EXPECT_TRUE(frame.activeSelf());
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
  RunSeconds(0.2);
  EXPECT_FALSE(frame.activeSelf());

  // The bar has just timed out, so only the hit can have made it visible again. 40 - 10 fills
  // 30/40 = 0.75, and the next hit brings HP to -70.
  status.TakeDamage(10);
  engine.RunFrame();
  EXPECT_TRUE(frame.activeSelf()) << "a hit shows the bar too";
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.75f);
  status.TakeDamage(100);
  engine.RunFrame();
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f) << "a negative HP shows an empty bar";

  // With a maximum of 0 the rate would be 0/0, and the bar must still get a plain 0.
  status.Setup(0, {}, 7, inspector.AsObservable());
  inspector.OnNext({});
  engine.RunFrame();
  EXPECT_TRUE(frame.activeSelf());
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f) << "no hit points at all show an empty bar";
}

TEST_F(UnitStatusFixture, DestroySelfComponentRemovesTheBarAndStopsTheHolder) {
  GameObject& unit = scene().CreateObject("Piece");
  GameObject& frame = scene().CreateObject("ImgHealthFrame", &unit);
  scene().CreateObject("ImgHealthBar", &frame).AddComponent<Image>();
  scene().CreateObject("TxtLevel", &scene().CreateObject("ImgLevel", &frame)).AddComponent<Text>();
  auto& status = unit.AddComponent<UnitStatus>();
  status.imgHealthFrame = &frame;
  status.Setup(10, {}, 1);
  // Taken while the frame exists, because the reference may not be used once the object is gone.
  auto frameAlive = frame.lifetime();

  status.DestroySelfComponent();
  engine.RunFrame();

  EXPECT_TRUE(frameAlive.expired());
  EXPECT_FALSE(status.enabled());
}

TEST_F(UnitStatusFixture, DestroyerLiftsEachRemovalHigherAndDestroysAfterTheDelay) {
  // The destroyer is shared by the whole process, so its height is reset before and after to keep
  // tests independent of their order.
  Destroyer::Reset();
  GameObject& a = scene().CreateObject("A");
  GameObject& b = scene().CreateObject("B");
  a.transform().SetPosition({3.0f, 1.0f, 2.0f});
  auto aAlive = a.lifetime();

  Destroyer::Instance().Exec(a);
  Destroyer::Instance().Exec(b);

  // Only the height is replaced, x and z stay. The second object goes 15 higher than the first, so
  // removed objects do not land on one another.
  EXPECT_EQ(a.transform().position(), (Vector3{3.0f, 40.0f, 2.0f}));
  EXPECT_FLOAT_EQ(b.transform().position().y, 55.0f);
  // The two checks bracket the delay: still alive after 9 frames, gone after 15.
  RunSeconds(0.15);
  EXPECT_FALSE(aAlive.expired());
  RunSeconds(0.1);
  EXPECT_TRUE(aAlive.expired());

  Destroyer::Reset();
  EXPECT_FLOAT_EQ(Destroyer::Instance().currentY(), Destroyer::OFFSET_Y);
}
