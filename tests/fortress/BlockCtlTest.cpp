/*
 * Checks fortress pieces from preparation to breaking: what a piece takes from its meta, what
 * happens when its hit points run out, what it does to carriers that ram it and where crystals
 * have their centre. The fixture creates a meta, builds a piece around it and steps frames until
 * the asynchronous preparation is done. Damage is then dealt directly through UnitStatus or by
 * letting a body fall onto the piece.
 */
#include "fortress/battle/BlockCtl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/TeamDto.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/BlockVars.h"
#include "fortress/battle/CrystalVars.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/BlockMetaFactory.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/Physics2D.h"
#include "shell/LayerName.h"

using namespace engine;

namespace {

struct BlockFixture : ::testing::Test {
  HeadlessPlatform platform;
  Engine engine{platform};
  EnemyTeamDto side;
  // Handed to each piece's InitAsync as an observable; nothing is ever sent through it here.
  Subject<Unit> inspector;
  std::vector<std::unique_ptr<AbsBlockMeta>> metas;

  BlockFixture() { InstallAppSystems(engine); }

  Scene& scene() { return engine.scenes().activeScene(); }

  // Returns a meta with the given hit points and makes sure its picture can be loaded. The fixture
  // owns it through a pointer, so the reference stays valid when `metas` grows.
  AbsBlockMeta& Meta(int id, int hp) {
    metas.push_back(CreateBlockMeta(id));
    metas.back()->SetHP(hp);
    auto& assets = engine.GetSystem<Assets>();
    // Metas with the same id can share a path, as the two sand blocks of the ramming test do, so
    // the picture is registered once.
    if (!assets.IsRegistered(metas.back()->Path()))
      assets.Register<Sprite>(metas.back()->Path(), [] {
        return std::make_shared<Sprite>(Sprite::Filled("p", 4, 4, 0));
      });
    return *metas.back();
  }

  // Builds a piece and steps up to five frames until its preparation has finished. Since the
  // function returns a reference it can't use ASSERT, so an unfinished piece is reported but still
  // returned.
  BlockCtl& PlacePiece(const AbsBlockMeta& meta, Vector3 position) {
    GameObject& piece = scene().Instantiate(
        [](GameObject& root) {
          root.AddComponent<SpriteRenderer>();
          root.AddComponent<BoxCollider2D>();
          root.AddComponent<UnitStatus>();
          root.AddComponent<BlockVars>();
          root.AddComponent<BlockCtl>();
        },
        "Piece");
    piece.transform().SetPosition(position);
    BlockCtl& ctl = *piece.GetComponent<BlockCtl>();
    Task<void> init = ctl.InitAsync(side, meta, inspector.AsObservable());
    for (int i = 0; i < 5 && !init.IsCompleted(); ++i)
      engine.RunFrame();
    EXPECT_TRUE(init.IsCompleted());
    return ctl;
  }

  // Makes a body that falls from `position` by gravity. Its layer decides whether a piece treats
  // it as a carrier; its 1000 hit points leave room to measure even the largest expected damage of
  // 777.
  UnitStatus& DropCarrier(Vector3 position, int layer) {
    GameObject& carrier = scene().CreateObject("Carrier");
    carrier.SetLayer(layer);
    carrier.transform().SetPosition(position);
    carrier.AddComponent<Rigidbody2D>().SetMass(1.0f);
    carrier.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    auto& status = carrier.AddComponent<UnitStatus>();
    status.Setup(1000, {}, 1);
    return status;
  }

  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i)
      engine.RunFrame();
  }
};

}  // namespace

TEST_F(BlockFixture, APreparedPieceTakesItsMetaPictureAndFacilityLayer) {
  AbsBlockMeta& wood = Meta(AbsBlockMeta::ID_WOOD, 120);
  BlockCtl& ctl = PlacePiece(wood, {-3.0f, 1.5f, 0.0f});
  GameObject& piece = ctl.gameObject();
  auto& status = *piece.GetComponent<UnitStatus>();
  auto& vars = *piece.GetComponent<BlockVars>();

  EXPECT_EQ(ctl.BlockMeta(), &wood);
  EXPECT_EQ(status.HP().Value(), 120);
  EXPECT_EQ(status.MAX_HP(), 120);
  EXPECT_NE(piece.GetComponent<SpriteRenderer>()->sprite(), nullptr);
  EXPECT_EQ(piece.layer(), LayerName::EnemyFacility);
  EXPECT_EQ(vars.BlockMeta(), &wood);
  EXPECT_EQ(vars.UnitStatus(), &status);
  EXPECT_EQ(vars.ObjType(), ObjType::Block);
  EXPECT_EQ(vars.ObjState(), ObjState::Default);
  EXPECT_EQ(vars.CenterPos(), (Vector3{-3.0f, 1.5f, 0.0f})) << "a block's centre is its position";
}

TEST_F(BlockFixture, BreakingRemovesThePieceShowsTheEffectThenRunsAppendedHandlersOnce) {
  int effects = 0;
  auto effect = std::make_shared<Template>("Effects/BlockBreak", [&](GameObject&) { ++effects; });
  BlockCtl& ctl = PlacePiece(Meta(AbsBlockMeta::ID_BRICK, 50), {-2.0f, 0.5f, 0.0f});
  ctl.destroyEffectPrefab = effect;
  GameObject& piece = ctl.gameObject();
  auto alive = piece.lifetime();
  auto& status = *piece.GetComponent<UnitStatus>();
  std::vector<Vector3> appendedAt;
  // Runs while the piece is breaking. Expecting one effect already checks the order, and the
  // number of entries in `appendedAt` checks that the handler runs once.
  status.AppendOnDestroy([&] {
    EXPECT_EQ(effects, 1) << "the piece's own breaking runs first";
    appendedAt.push_back(piece.transform().position());
  });

  // Of 50 hit points the first hit leaves 20 and the second breaks the piece. The third strikes a
  // broken piece and must not run the handlers again.
  status.TakeDamage(30);
  EXPECT_FALSE(piece.isDestroyed());
  status.TakeDamage(30);
  status.TakeDamage(30);

  // Destruction is marked at once, but the object is freed only with the next frame, so `piece`
  // may still be read here.
  EXPECT_TRUE(piece.isDestroyed());
  ASSERT_EQ(appendedAt.size(), 1u);
  EXPECT_EQ(appendedAt[0], (Vector3{-2.0f, 0.5f, 0.0f}));
  GameObject* shown = scene().Find("BlockBreak");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->transform().position(), (Vector3{-2.0f, 0.5f, 0.0f}));
  engine.RunFrame();
  EXPECT_TRUE(alive.expired());
}

TEST_F(BlockFixture, AGelWithoutHitPointsBreaksOnTheFirstDamage) {
  // Zero hit points must not break the piece during preparation; it takes a first damage, however
  // small, to do that.
  BlockCtl& ctl = PlacePiece(Meta(AbsBlockMeta::ID_GEL, 0), {0.0f, 0.0f, 0.0f});
  ctl.gameObject().GetComponent<UnitStatus>()->TakeDamage(1);
  EXPECT_TRUE(ctl.gameObject().isDestroyed());
}

TEST_F(BlockFixture, RammingCarriersTakeThePiecesAttackPowerAgainstBullet) {
  struct Case {
    int blockId;
    int carrierLayer;
    int expectedDamage;
  };
  const Case cases[] = {
      {AbsBlockMeta::ID_SAND, LayerName::AllyBullet, 15},
      {AbsBlockMeta::ID_HEDGEHOG, LayerName::AllyBullet, 777},
      {AbsBlockMeta::ID_SAND, LayerName::Ally, 0},  // a landed unit is no carrier
  };
  float x = -12.0f;
  for (const Case& c : cases) {
    // 10000 hit points keep the piece standing through the impact.
    PlacePiece(Meta(c.blockId, 10000), {x, 0.0f, 0.0f});
    UnitStatus& carrier = DropCarrier({x, 1.0f, 0.0f}, c.carrierLayer);
    RunSeconds(1.0);
    EXPECT_EQ(1000 - carrier.HP().Value(), c.expectedDamage) << "block " << c.blockId;
    // Earlier pieces and carriers stay in the scene. Spacing them 4 apart, at -12, -8 and -4,
    // keeps the cases from touching.
    x += 4.0f;
  }
}

TEST_F(BlockFixture, CrystalCentresLieHalfTheirBoxAboveThem) {
  struct Case {
    ObjType type;
    // A plain function pointer is enough because the lambdas below capture nothing.
    IVars& (*add)(GameObject&);
  };
  const Case cases[] = {
      {ObjType::Crystal,
       [](GameObject& o) -> IVars& {
         auto& v = o.AddComponent<CrystalVars>();
         v.Setup();
         return v;
       }},
      {ObjType::MiniCrystal,
       [](GameObject& o) -> IVars& {
         auto& v = o.AddComponent<MiniCrystalVars>();
         v.Setup();
         return v;
       }},
  };
  for (const Case& c : cases) {
    GameObject& crystal = scene().CreateObject("Crystal");
    crystal.transform().SetPosition({-14.0f, 2.0f, 3.0f});
    crystal.AddComponent<BoxCollider2D>().SetSize({1.0f, 3.0f});
    auto& status = crystal.AddComponent<UnitStatus>();
    // Setup takes no arguments, so the box and status that the vars report are added to the object
    // first.
    IVars& vars = c.add(crystal);
    EXPECT_EQ(vars.ObjType(), c.type);
    EXPECT_EQ(vars.UnitStatus(), &status);
    // Half of the box's height of 3. No offset was set on the box, so the value comes from its
    // size.
    EXPECT_EQ(vars.CenterOffset(), (Vector3{0.0f, 1.5f, 0.0f}));
    // The height becomes 2 + 1.5 = 3.5, and the position's z of 3 is dropped to 0.
    EXPECT_EQ(vars.CenterPos(), (Vector3{-14.0f, 3.5f, 0.0f}));
  }
}
