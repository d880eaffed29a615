/*
 * Runs the enemy fortress generator on a headless engine and checks where pieces and mini crystals
 * end up, how they are configured and what a rebuild removes. The fixture first builds walls and
 * asset templates, because laying out the field and generating the stage both draw on them. A test
 * then lays out a field for a team, passes it with a craft or stage number to InitAsync, and calls
 * GenerateAsync to fill the block and mini crystal lists. Both calls are tasks that advance as
 * frames run, so each goes through Await, which also brings their exceptions back to the test.
 */
#include "battle/stage/StageGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/field/FieldInitializer.h"
#include "battle/field/TiledPicture.h"
#include "battle/stage/EnemyStageGenerator.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/BlockCtl.h"
#include "fortress/battle/IWeaponBlockCtl.h"
#include "gamedata/MetaDto.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider2D.h"
#include "shell/LabelConst.h"
#include "shell/PathConst.h"

namespace {

// Feeds both the crystal template's collider and the expected left limit in the mirroring test, so
// the two stay in step when it changes.
constexpr float kCrystalWidth = 1.2f;
constexpr int ID_SAND = 3;
constexpr int ID_CANNON = 1001;

// Counts how often its piece was armed.
class ArmCounter : public engine::Component, public IWeaponBlockCtl {
 public:
  // Ignores the team and meta: the tests only need to know whether and how often the generator
  // armed the piece.
  void Init(const TeamDto&, IWeaponBlockMeta&) override { ++arms; }
  int arms = 0;
};

// A laid-out field with every piece, mini crystal and effect template registered.
class StageScene : public ::testing::Test {
 protected:
  // The observer is reached through a static Instance(), so its state would carry over between
  // tests without a reset on both sides. Systems must be installed before RegisterTemplates asks
  // the engine for Assets.
  void SetUp() override {
    StateObserver::Reset();
    engine::InstallAppSystems(engine_);
    BuildField();
    RegisterTemplates();
    parent_ = &scene().CreateObject("Fortress");
  }
  void TearDown() override { StateObserver::Reset(); }

  void BuildField() {
    engine::GameObject& backgrounds = scene().CreateObject("Backgrounds");
    engine::GameObject& walls = scene().CreateObject("walls", &backgrounds);
    for (const char* name : {"wall_top", "wall_bottom", "wall_left", "wall_right"}) {
      engine::GameObject& wall = scene().CreateObject(name, &walls);
      wall.AddComponent<engine::BoxCollider2D>();
      wall.AddComponent<TiledPicture>();
    }
    // The ceiling height of 12 reappears as an expectation: a piece stored at y 30 is brought down
    // to it.
    scene().Get("Backgrounds/walls/wall_top").transform().SetPosition({0, 12, 0});
    scene().Get("Backgrounds/walls/wall_bottom").transform().SetPosition({0, -4, 0});
    scene().CreateObject("Background", &backgrounds).AddComponent<TiledPicture>();
  }

  void RegisterTemplates() {
    engine::Assets& assets = engine_.GetSystem<engine::Assets>();
    assets.RegisterTemplate(FieldInitializer::CRYSTAL_PREFAB, [](engine::GameObject& root) {
      root.AddComponent<engine::BoxCollider2D>().SetSize({kCrystalWidth, 2});
    });
    assets.RegisterTemplate(PathConst::MINI_CRYSTAL_PREFAB, [](engine::GameObject& root) {
      root.AddComponent<engine::BoxCollider2D>();
    });
    assets.RegisterTemplate(PathConst::BLOCK_DESTRUCTION_EFFECT_PREFAB, [](engine::GameObject&) {});
    // Walks the real block metadata, so a newly added piece gets a template and a sprite without a
    // change here.
    for (const auto& [id, meta] : EnemyMeta::Instance().MetaDto()->BlockMetaUtil.AllDict()) {
      RegisterOnce(meta->PrefabPath(), [&](const std::string& path) {
        assets.RegisterTemplate(path, BuildPiece, {PieceLabel(path)});
      });
      RegisterOnce(meta->Path(), [&](const std::string& path) {
        assets.Register<engine::Sprite>(path, [] {
          return std::make_shared<engine::Sprite>(engine::Sprite::Filled("p", 4, 4, 0xffffffff));
        });
      });
    }
  }
  // Different pieces may share a prefab or sprite path; the first registration is kept and later
  // ones are skipped. The callback runs before this returns, so the callers' by-reference captures
  // stay valid.
  void RegisterOnce(const std::string& path, const std::function<void(const std::string&)>& add) {
    if (!engine_.GetSystem<engine::Assets>().IsRegistered(path))
      add(path);
  }
  static std::string PieceLabel(const std::string& path) {
    return path == PathConst::BLOCK_PREFAB ? LabelConst::BLOCK_PREFAB : "pieces";
  }
  // Every piece carries an ArmCounter, sand included, so a count of zero shows that the generator
  // chose not to arm it rather than that it found nothing to arm.
  static void BuildPiece(engine::GameObject& root) {
    root.AddComponent<engine::BoxCollider2D>();
    root.AddComponent<engine::SpriteRenderer>();
    root.AddComponent<UnitStatus>();
    root.AddComponent<BlockCtl>();
    root.AddComponent<ArmCounter>();
  }

  std::shared_ptr<FieldInitializer> LayOut(const std::shared_ptr<TeamDto>& team) {
    auto field = std::make_shared<FieldInitializer>(team, FieldInitializer::TEMP_FIELD_SIZE,
                                                    [] { return nullptr; });
    Await(field->ExecAsync());
    return field;
  }
  StageGenerator& Generate(std::shared_ptr<TeamDto> team, CraftEntity craft) {
    auto field = LayOut(team);
    Await(generator().InitAsync(team, std::move(craft), field));
    Await(generator().GenerateAsync(StateObserver::Instance().OnInspector().AsObservable()));
    return generator();
  }
  // Creates the component on first use and returns the same one afterwards, which lets a test
  // rebuild on a generator that already holds a fortress. The scene object owns it; the fixture
  // keeps a plain pointer.
  StageGenerator& generator() {
    if (!generator_)
      generator_ = &scene().CreateObject("Generator").AddComponent<EnemyStageGenerator>();
    generator_->parent = &parent_->transform();
    return *generator_;
  }
  // Runs at most 50 frames, and none if the task is already done. A failed ASSERT_TRUE leaves only
  // this helper, so the calling test carries on. Result() rethrows what the task threw, which the
  // EXPECT_THROW tests depend on.
  void Await(engine::Task<void> task) {
    for (int i = 0; i < 50 && !task.IsCompleted(); ++i)
      engine_.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
  }
  engine::Scene& scene() { return engine_.scenes().activeScene(); }
  static engine::Vector3 Pos(const engine::GameObject* object) {
    return object->transform().position();
  }

  // Declared before the engine that takes a reference to it, so it is built first and destroyed
  // last.
  engine::HeadlessPlatform platform_;
  engine::Engine engine_{platform_};
  engine::GameObject* parent_ = nullptr;
  EnemyStageGenerator* generator_ = nullptr;
};

// One craft item as stored, with the x position and horizontal scale expected after generation.
struct Placed {
  int id;
  engine::Vector3 stored;
  float x;
  float scaleX;
};

TEST_F(StageScene, EnemySideMirrorsPiecesIntoTheCraftAreaAndMiniCrystalsUnclamped) {
  // Enemy x is the stored x negated, then clamped. Stored 3 gives -3; stored 20 gives -20, which
  // stops at -15.5 + 1.2 = -14.3; stored -3 gives 3, which is pulled back to -1. The stored z of 7
  // must come out as 0.
  const std::vector<Placed> cases = {
      {ID_SAND, {3.0f, -2.5f, 7.0f}, -3.0f, 1.0f},
      {ID_CANNON, {20.0f, -2.5f, 0.0f}, -15.5f + kCrystalWidth, 1.0f},
      {ID_SAND, {-3.0f, 30.0f, 0.0f}, -1.0f, 1.0f},
  };
  CraftEntity craft;
  for (const Placed& c : cases)
    craft.CraftItems.push_back({c.id, c.stored});
  craft.MiniCrystals = {{4.0f, -3.0f, 0.0f}, {30.0f, -3.0f, 0.0f}};
  auto team = std::make_shared<EnemyTeamDto>();
  StageGenerator& built = Generate(team, craft);

  ASSERT_EQ(built.BlockList().size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::GameObject* block = built.BlockList()[i];
    EXPECT_FLOAT_EQ(Pos(block).x, cases[i].x);
    EXPECT_FLOAT_EQ(Pos(block).z, 0.0f);
    EXPECT_FLOAT_EQ(block->transform().localScale().x, cases[i].scaleX);
    EXPECT_EQ(block->transform().parent(), &parent_->transform());
    EXPECT_EQ(block->GetComponent<BlockCtl>()->BlockMeta()->ID(), cases[i].id);
    EXPECT_EQ(block->GetComponent<ArmCounter>()->arms, cases[i].id == ID_CANNON ? 1 : 0);
    EXPECT_EQ(block->layer(), team->AllyFacilityLayer());
  }
  EXPECT_FLOAT_EQ(Pos(built.BlockList()[2]).y, 12.0f) << "clamped under the ceiling";

  // Stops the test before the indexing below if the count is wrong. The second crystal lands at
  // -30, well past the -14.3 limit that holds for pieces.
  ASSERT_EQ(built.MiniCrystalList().size(), 2u);
  EXPECT_FLOAT_EQ(Pos(built.MiniCrystalList()[0]).x, -4.0f);
  EXPECT_FLOAT_EQ(Pos(built.MiniCrystalList()[1]).x, -30.0f);
  for (const engine::GameObject* mini : built.MiniCrystalList()) {
    EXPECT_EQ(mini->layer(), team->AllyFacilityLayer());
    EXPECT_EQ(mini->GetComponent<UnitStatus>()->HP().Value(),
              team->MetaDto()->CrystalMeta.HPForMiniCrystal);
  }
}

// A piece at positive x gets a horizontal scale of -1, while the mirrored enemy pieces, all at
// negative x, keep 1. The craft sets no mini crystals, so the x of 4 checked last is a default
// from outside this test.
TEST_F(StageScene, AllySideKeepsStoredPositionsAndTurnsPiecesOnTheRight) {
  CraftEntity craft;
  craft.CraftItems = {{ID_SAND, {3.0f, -2.5f, 0.0f}}};
  StageGenerator& built = Generate(std::make_shared<AllyTeamDto>(), craft);
  EXPECT_FLOAT_EQ(Pos(built.BlockList()[0]).x, 3.0f);
  EXPECT_FLOAT_EQ(built.BlockList()[0]->transform().localScale().x, -1.0f);
  EXPECT_FLOAT_EQ(Pos(built.MiniCrystalList()[0]).x, 4.0f);
}

TEST_F(StageScene, DestroyedMiniCrystalLeavesANullEntryAndARebuildClearsTheOldFortress) {
  CraftEntity craft;
  craft.CraftItems = {{ID_SAND, {3.0f, -2.5f, 0.0f}}};
  StageGenerator& built = Generate(std::make_shared<EnemyTeamDto>(), craft);
  // The damage is far above what a mini crystal is expected to survive, and the frame after it
  // lets the destruction take effect. The list keeps its length, so code walking it has to expect
  // null entries.
  built.MiniCrystalList()[0]->GetComponent<UnitStatus>()->TakeDamage(100000);
  engine_.RunFrame();
  EXPECT_EQ(built.MiniCrystalList()[0], nullptr);
  EXPECT_NE(built.MiniCrystalList()[1], nullptr);
  EXPECT_NE(scene().Find("BlockDestruction"), nullptr) << "the effect shows where it broke";

  // A weak handle lets the test see the old block's destruction without touching a dead object.
  // Only InitAsync is awaited, with no GenerateAsync, so the empty lists show that clearing
  // belongs to initialisation.
  std::weak_ptr<void> oldBlock = built.BlockList()[0]->lifetime();
  Await(built.InitAsync(std::make_shared<EnemyTeamDto>(), CraftEntity{},
                        LayOut(std::make_shared<EnemyTeamDto>())));
  engine_.RunFrame();
  EXPECT_TRUE(oldBlock.expired());
  EXPECT_TRUE(built.BlockList().empty());
  EXPECT_TRUE(built.MiniCrystalList().empty());
}

TEST_F(StageScene, UnknownPieceIdFails) {
  CraftEntity craft;
  craft.CraftItems = {{999, {3.0f, -2.5f, 0.0f}}};
  // The exception travels from the awaited task through Await and Generate to this check.
  EXPECT_THROW(Generate(std::make_shared<EnemyTeamDto>(), craft), std::out_of_range);
}

TEST_F(StageScene, StageBattleBuildsThePackagedFortressOfTheStage) {
  auto team = std::make_shared<EnemyTeamDto>();
  auto field = LayOut(team);
  // The cast is valid because generator() only ever creates an EnemyStageGenerator; the derived
  // type is needed for the InitAsync that takes a stage number instead of a craft.
  EnemyStageGenerator& stage = static_cast<EnemyStageGenerator&>(generator());
  Await(stage.InitAsync(team, StagePrefsDto{1, 1}, field));
  Await(stage.GenerateAsync(StateObserver::Instance().OnInspector().AsObservable()));
  // The seven pieces and the first one's x come from the packaged stage data, so editing that
  // stage means updating these values.
  ASSERT_EQ(stage.BlockList().size(), 7u);
  EXPECT_FLOAT_EQ(Pos(stage.BlockList()[0]).x, -13.5f);
  EXPECT_EQ(stage.MiniCrystalList().size(), 2u);
  EXPECT_THROW(Await(stage.InitAsync(team, StagePrefsDto{4, 4}, field)), std::out_of_range);
}

}  // namespace
