/*
 * Binds three fill images to the hit points of a crystal and its first two mini crystals, then
 * deals damage through UnitStatus and checks that the right image shows the share that is left.
 * CrystalHPCtl receives the images when it is built and the holders in Init, after which the fills
 * follow the damage with no frame run in between.
 */
#include "battle/field/CrystalHPCtl.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "battle/unit/UnitStatus.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiNodes.h"

namespace {

// The crystal, three mini crystals (the third not shown) and the three fill images.
class CrystalHPScene : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::InstallAppSystems(engine_);
    engine::GameObject& canvas = engine::CreateCanvas(scene(), "Canvas").gameObject();
    for (const char* name : {"Main", "Mini1", "Mini2"})
      images_.push_back(
          &engine::CreateUiNode(canvas, name).gameObject().AddComponent<engine::Image>());
    // The images go in as main, first mini, second mini, the order in which Init expects their
    // holders.
    ctl_ = &canvas.AddComponent<CrystalHPCtl>(*images_[0], *images_[1], *images_[2]);
    crystal_ = Holder("Crystal", 800);
    for (int i = 0; i < 3; ++i)
      minis_.push_back(Holder("MiniCrystal", 350));
  }

  engine::GameObject* Holder(const char* name, int hp) {
    engine::GameObject& object = scene().CreateObject(name);
    // The callback does nothing, so a holder that runs out of hit points stays in the scene and
    // can still be examined.
    object.AddComponent<UnitStatus>().Setup(
        hp, [] {}, 1);
    return &object;
  }
  static void Hit(engine::GameObject* holder, int damage) {
    holder->GetComponent<UnitStatus>()->TakeDamage(damage);
  }
  engine::Scene& scene() { return engine_.scenes().activeScene(); }

  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  std::vector<engine::Image*> images_;
  CrystalHPCtl* ctl_ = nullptr;
  engine::GameObject* crystal_ = nullptr;
  std::vector<engine::GameObject*> minis_;
};

TEST_F(CrystalHPScene, EachFillFollowsItsOwnHolder) {
  // Emptied first, so that a full image can only come from Init.
  images_[0]->SetFillAmount(0.0f);
  ctl_->Init(*crystal_, minis_);
  EXPECT_FLOAT_EQ(images_[0]->fillAmount(), 1.0f) << "shows the current value at once";
  // 600 of 800 leaves 0.75 and 175 of 350 leaves 0.5. The third mini has no image, so emptying it
  // must change none of the fills.
  Hit(crystal_, 200);
  Hit(minis_[1], 175);
  Hit(minis_[2], 350);
  EXPECT_FLOAT_EQ(images_[0]->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(images_[1]->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(images_[2]->fillAmount(), 0.5f);
  // More damage than the 350 points it has: the fill ends at 0, not below.
  Hit(minis_[0], 1000);
  EXPECT_FLOAT_EQ(images_[1]->fillAmount(), 0.0f);
}

TEST_F(CrystalHPScene, FewerThanTwoMiniCrystalsFail) {
  EXPECT_THROW(ctl_->Init(*crystal_, {minis_[0]}), std::invalid_argument);
}

}  // namespace
