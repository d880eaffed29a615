/*
 * Checks how a spawn button mirrors its item model and the panel's selection, using a real canvas
 * and simulated pointer presses. The fixture adds two items to a panel model, builds the node tree
 * a button needs for each, and binds a view between them. From then on the tests change the model
 * or press a button, then read texts, masks, sprites and scales back from the nodes. The last test
 * goes without the fixture and hands the part lookup an incomplete button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/spawn/SpawnItemView.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/UiDriver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"

namespace {

// Two spawn buttons side by side, bound to barbarians ×12 (level 3) and cannons ×0.
class SpawnItemViewScene : public ::testing::Test {
 protected:
  // The app systems go in before any UI exists, and both items exist before their buttons are
  // bound. The barbarian is added first, which makes it the panel's initial selection; the
  // selection test relies on that.
  SpawnItemViewScene() {
    engine::InstallAppSystems(engine_);
    engine::CreateCanvas(scene(), "Canvas");
    barbarian_ = panel_->AddItem({std::make_shared<BarbarianMeta>(), 12});
    barbarian_->Level().SetValue(3);
    cannon_ = panel_->AddItem({std::make_shared<CannonMeta>(), 0});
    Bind("Barbarian", -200, barbarian_);
    Bind("Cannon", 200, cannon_);
    engine_.RunFrame();
  }

  engine::Scene& scene() { return engine_.scenes().activeScene(); }
  engine::GameObject& Part(const std::string& path) { return *scene().Find("Canvas/" + path); }
  engine::Transform& Background(const std::string& item) {
    return Part(item + "/ImgBG").transform();
  }
  const std::shared_ptr<engine::Sprite>& BackgroundSprite(const std::string& item) {
    return Part(item + "/ImgBG").GetComponent<engine::Image>()->sprite();
  }
  std::string TextOf(const std::string& path) {
    return Part(path).GetComponent<engine::Text>()->text();
  }

  // Declaration order matters: the engine takes the platform and the driver takes both, so each
  // must be constructed after what it refers to and destroyed before it.
  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  engine::UiDriver ui_{platform_, engine_};
  std::shared_ptr<SpawnPanelModel> panel_ = SpawnPanelModel::Create();
  std::shared_ptr<SpawnItemModel> barbarian_, cannon_;
  std::shared_ptr<engine::Sprite> normal_ = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> selected_ = std::make_shared<engine::Sprite>();

 private:
  // Builds the named children that SpawnItemViewBag looks up, then binds the view. The button
  // component sits on the root while the picture and texts sit below ImgBG.
  void Bind(const std::string& name, float x, const std::shared_ptr<SpawnItemModel>& item) {
    engine::RectTransform& root = engine::CreateUiNode(*scene().Find("Canvas"), name, 150, 150);
    root.SetAnchoredPosition({x, 0});
    root.gameObject().AddComponent<engine::Button>();
    engine::RectTransform& bg = engine::CreateUiNode(root.gameObject(), "ImgBG", 150, 150);
    bg.gameObject().AddComponent<engine::Image>().SetSprite(normal_);
    engine::CreateUiNode(bg.gameObject(), "ImgDisabledMask");
    engine::CreateUiNode(bg.gameObject(), "TxtQuantity").gameObject().AddComponent<engine::Text>();
    engine::CreateUiNode(bg.gameObject(), "unitIcon").gameObject().AddComponent<engine::Image>();
    engine::RectTransform& level = engine::CreateUiNode(bg.gameObject(), "ImgLevel");
    engine::CreateUiNode(level.gameObject(), "TxtLevel").gameObject().AddComponent<engine::Text>();
    // The bag resolves its parts by name on construction, so it has to come after the whole tree;
    // a part that is absent makes it throw.
    SpawnItemView::Bind(SpawnItemViewBag(root.gameObject(), selected_), item, panel_);
  }
};

TEST_F(SpawnItemViewScene, ShowsQuantityLevelAndTheMaskOfAnExhaustedKind) {
  EXPECT_EQ(TextOf("Barbarian/ImgBG/TxtQuantity"), "\u00d712");
  EXPECT_EQ(TextOf("Barbarian/ImgBG/ImgLevel/TxtLevel"), "3");
  EXPECT_FALSE(Part("Barbarian/ImgBG/ImgDisabledMask").activeSelf());
  EXPECT_TRUE(Part("Cannon/ImgBG/ImgDisabledMask").activeSelf());

  // Twelve takes bring the quantity from 12 to 0, and no frame runs before the checks, so text and
  // mask must follow the model at once.
  for (int i = 0; i < 12; ++i)
    barbarian_->TakeOne();
  EXPECT_EQ(TextOf("Barbarian/ImgBG/TxtQuantity"), "\u00d70");
  EXPECT_TRUE(Part("Barbarian/ImgBG/ImgDisabledMask").activeSelf());
}

TEST_F(SpawnItemViewScene, APressSelectsItsItemAndSwapsTheLookOfBoth) {
  EXPECT_EQ(BackgroundSprite("Barbarian"), selected_);
  EXPECT_EQ(BackgroundSprite("Cannon"), normal_);

  // The press lands on ImgBG, a child of the node carrying the button, so this also covers the
  // press reaching the parent.
  ui_.Press("Canvas/Cannon/ImgBG");
  EXPECT_EQ(panel_->SelectedItemModel(), cannon_) << "an exhausted kind can be selected";
  EXPECT_EQ(BackgroundSprite("Cannon"), selected_);
  EXPECT_EQ(BackgroundSprite("Barbarian"), normal_);
  // Checked before any waiting: the button that lost the selection has to be at normal scale
  // already, while the newly selected one is given time to grow.
  EXPECT_FLOAT_EQ(Background("Barbarian").localScale().x, SpawnItemView::NORMAL_SCALE);

  ui_.Wait(40);  // past the 0.6 s elastic tween
  EXPECT_FLOAT_EQ(Background("Cannon").localScale().x, SpawnItemView::SELECTED_SCALE);
  EXPECT_FLOAT_EQ(Background("Barbarian").localScale().x, SpawnItemView::NORMAL_SCALE);
}

// The root has no children, so the constructor must throw std::out_of_range with the absent part's
// name in its message. FAIL returns from the test instead of throwing, so the catch block cannot
// swallow it.
TEST(SpawnItemViewBag, NamesTheMissingPart) {
  engine::HeadlessPlatform platform;
  engine::Engine engine(platform);
  engine::GameObject& root = engine.scenes().activeScene().CreateObject("Item");
  try {
    SpawnItemViewBag bag(root, nullptr);
    FAIL() << "a button without its parts";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("ImgBG"), std::string::npos) << e.what();
  }
}

}  // namespace
