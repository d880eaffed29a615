// The interstitial card in the real loop: due every `adFrequency` battles of a run (every
// battle for 1 or less), skipped when the last card is still open, closed by the player, and
// counted across scene loads.
#include <gtest/gtest.h>

#include <vector>

#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "shell/AdvertLayout.h"
#include "shell/AdvertisementCtl.h"

using namespace engine;

namespace {

// Paths start at a root object of the active scene, so the same one works in both registered
// scenes.
constexpr const char* CLOSE = "Advertisement/Interstitial/Panel/btnClose";

struct AdvertisementFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  UiDriver driver{platform, engine};

  // Both scene names build the same card, which lets a test change scene in the middle of a run.
  // The count is shared by all instances and outlives the engine, so it is reset here and again in
  // the destructor; otherwise one test's battles would move the due battle of the next.
  AdvertisementFixture() {
    InstallCoreSystems(engine);
    engine.AddSystem<UiSystem>(engine);
    for (const char* name : {"Battle", "BattleOnline"})
      engine.scenes().Register(name, [](Scene& scene) { BuildAdvertisement(scene); });
    AdvertisementCtl::ResetCount();
    Load("Battle");
  }
  ~AdvertisementFixture() override { AdvertisementCtl::ResetCount(); }

  void Load(const char* name) {
    engine.scenes().LoadScene(name);
    engine.RunFrame();
  }
  // Looked up on each call because a scene load replaces the component; a reference kept across
  // Load would dangle.
  AdvertisementCtl& Ad() {
    return *engine.scenes().activeScene().Get("Advertisement").GetComponent<AdvertisementCtl>();
  }
  // Ends `battles` battles, closing each card the moment it shows; the battles that showed one.
  std::vector<int> Battles(int battles) {
    std::vector<int> shown;
    for (int i = 1; i <= battles; ++i) {
      // Each TryShow call counts as one ended battle, also when it returns false.
      if (!Ad().TryShow())
        continue;
      shown.push_back(i);
      EXPECT_TRUE(Ad().isShowing());
      engine.RunFrame();
      driver.Press(CLOSE);
      engine.RunFrame();
      EXPECT_FALSE(Ad().isShowing()) << "closed by the player";
    }
    return shown;
  }
};

}  // namespace

TEST_F(AdvertisementFixture, ACardIsDueEveryFrequencyBattles) {
  struct Case {
    int frequency;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {4, {4, 8, 12}},
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    // Starts the case at zero, so its battle numbers do not depend on where the case before
    // stopped counting.
    AdvertisementCtl::ResetCount();
    Ad().adFrequency = c.frequency;
    EXPECT_EQ(Battles(12), c.shown);
  }
  EXPECT_EQ(AdvertisementCtl::DEFAULT_AD_FREQUENCY, 4);
}

TEST_F(AdvertisementFixture, TheCardShowsTheGameAndTheCountOutlivesTheScene) {
  EXPECT_FALSE(Ad().isShowing()) << "hidden until due";
  // Three battles at the default frequency of 4 show nothing and leave the count at 3, so the
  // first call in the new scene is the due one.
  Battles(3);
  Load("BattleOnline");
  EXPECT_EQ(AdvertisementCtl::count(), 3);
  EXPECT_TRUE(Ad().TryShow()) << "the 4th battle of the run";
  Text* title = engine.scenes()
                    .activeScene()
                    .Get("Advertisement/Interstitial/Panel/Title")
                    .GetComponent<Text>();
  EXPECT_EQ(title->text(), "Crystal Siege");

  // Showing the card put the count back to 0. The fourth of these calls is due again but finds the
  // card open, so it returns false and the count restarts. Had it stayed at 4, the last check
  // would see a card before battle 4.
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(Ad().TryShow()) << "the open card is not ready again";
  EXPECT_EQ(AdvertisementCtl::count(), 0) << "a skipped card still starts the count over";
  engine.RunFrame();
  driver.Press(CLOSE);
  engine.RunFrame();
  EXPECT_EQ(Battles(4), std::vector<int>{4});
}
