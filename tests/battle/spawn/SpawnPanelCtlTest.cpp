/*
 * Runs the panel controller from stored data to finished buttons. Each test first saves production
 * and levels, or nothing, into a private data directory, then calls Init, which drives the
 * asynchronous setup frame by frame. The controller reads the repositories, publishes its model on
 * the shared StateObserver, instantiates one registered button template per item below the content
 * node and sets up the catapult. Saving after Init would come too late to affect the panel.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/spawn/SpawnPanelCtl.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "gamedata/MetaDto.h"
#include "gamedata/units/AbsUnitMeta.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiNodes.h"
#include "storage/repo/LevelRepo.h"
#include "storage/repo/UnitProductionRepo.h"

namespace {

// A battle's panel row and catapult over a private files directory of its own, with the button
// template registered.
class SpawnPanelCtlScene : public ::testing::Test {
 protected:
  // The data directory must be switched before anything touches a repository, and the template
  // registered before the panel is initialised. The global battle state is reset too, because it
  // outlives a single test.
  void SetUp() override {
    // Process id plus test name keeps test processes running side by side out of each other's
    // files.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("siege-spawn-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    engine::Files::SetDataDir(dataDir_);
    StateObserver::Reset();
    engine::InstallAppSystems(engine_);
    RegisterButtonTemplate();
    engine::GameObject& canvas = engine::CreateCanvas(scene(), "Canvas").gameObject();
    content_ = &engine::CreateUiNode(canvas, "Content").gameObject();
    engine::GameObject& catapult = scene().CreateObject("Catapult");
    engine::GameObject& nose = scene().CreateObject("Nose", &catapult);
    ctp_ =
        &catapult.AddComponent<CtpShootCtl>(nose.transform(), std::vector<engine::GameObject*>{});
    panel_ = &canvas.AddComponent<SpawnPanelCtl>(content_->transform(), ctp_, nullptr);
  }
  // The global state and the data directory are put back before the files are deleted, so later
  // tests do not inherit a path to a removed folder.
  void TearDown() override {
    StateObserver::Reset();
    engine::Files::ResetDataDir();
    std::filesystem::remove_all(dataDir_);
  }

  // Gives the task at most five frames, so a setup that hangs fails instead of looping forever.
  // Reading the result at the end surfaces an exception thrown inside the task.
  void Init() {
    engine::Task<void> init = panel_->InitAsync(std::make_shared<AllyTeamDto>());
    for (int i = 0; i < 5 && !init.IsCompleted(); ++i)
      engine_.RunFrame();
    ASSERT_TRUE(init.IsCompleted());
    init.Result();
  }
  engine::Scene& scene() { return engine_.scenes().activeScene(); }
  // Counts children of the content node from zero; at() throws if the button was not built.
  std::string QuantityText(int index) {
    return content_->children()
        .at(index)
        ->Child("ImgBG/TxtQuantity")
        .GetComponent<engine::Text>()
        ->text();
  }

  std::filesystem::path dataDir_;
  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  engine::GameObject* content_ = nullptr;
  CtpShootCtl* ctp_ = nullptr;
  SpawnPanelCtl* panel_ = nullptr;

 private:
  // Stands in for the packaged button under the path the panel loads it from. The child names and
  // nesting have to match what the item view looks up, or binding throws.
  void RegisterButtonTemplate() {
    engine_.GetSystem<engine::Assets>().RegisterTemplate(
        SpawnPanelCtl::ITEM_UNIT_SPAWN_PATH, [](engine::GameObject& root) {
          root.AddComponent<engine::Button>();
          engine::GameObject& bg = engine::CreateUiNode(root, "ImgBG").gameObject();
          bg.AddComponent<engine::Image>();
          engine::CreateUiNode(bg, "ImgDisabledMask");
          engine::CreateUiNode(bg, "TxtQuantity").gameObject().AddComponent<engine::Text>();
          engine::CreateUiNode(bg, "unitIcon").gameObject().AddComponent<engine::Image>();
          engine::GameObject& level = engine::CreateUiNode(bg, "ImgLevel").gameObject();
          engine::CreateUiNode(level, "TxtLevel").gameObject().AddComponent<engine::Text>();
        });
  }
};

TEST_F(SpawnPanelCtlScene, BuildsAButtonPerProducedKindAndPublishesTheModel) {
  // The barbarian is saved with quantity 0 on purpose: a stored kind still gets a button, even
  // with nothing left to launch.
  UnitProductionRepo().Save({{AbsUnitMeta::ID_GIANT, {AbsUnitMeta::ID_GIANT, 12}},
                             {AbsUnitMeta::ID_BARBARIAN, {AbsUnitMeta::ID_BARBARIAN, 0}}});
  LevelEntity levels;
  levels.Unit[AbsUnitMeta::ID_GIANT] = 4;
  LevelRepo().Save(levels);

  Init();

  std::shared_ptr<SpawnPanelModel> model = StateObserver::Instance().SpawnPanelModel();
  ASSERT_EQ(model, panel_->Model());
  ASSERT_EQ(model->Items().size(), 2u);
  // The giant was written first in the initialiser, yet the barbarian comes first, since items
  // follow the unit registry and not the way production was saved.
  EXPECT_EQ(model->Items()[0]->UnitMeta()->ID(), AbsUnitMeta::ID_BARBARIAN);
  EXPECT_EQ(model->Items()[1]->Level().Value(), 4);
  // 0 barbarians plus 12 giants.
  EXPECT_EQ(model->UnitRemainingCount(), 12);
  // The first item is the initial selection even though its quantity is 0.
  EXPECT_EQ(model->SelectedItemModel(), model->Items()[0]);
  ASSERT_EQ(content_->children().size(), 2u);
  EXPECT_EQ(QuantityText(0), "\u00d70");
  EXPECT_EQ(QuantityText(1), "\u00d712");
  EXPECT_EQ(ctp_->Team()->Team(), Team::Ally) << "the catapult is set up with the same side";
}

// Nothing is saved beforehand, so the repositories start without files and setup must still
// complete.
TEST_F(SpawnPanelCtlScene, APlayerWithoutProductionGetsAnEmptyPanel) {
  Init();
  EXPECT_TRUE(panel_->Model()->Items().empty());
  EXPECT_EQ(panel_->Model()->UnitRemainingCount(), 0);
  EXPECT_TRUE(content_->children().empty());
}

}  // namespace
