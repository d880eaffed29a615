// The catapult's magazine in the real loop: a behaviour-free figure of every kind on the nose,
// the selected one shown, and a pool of carriers per kind that the catapult's launches empty.
#include "battle/catapult/CtpMagazine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/carrier/BulletCtl.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/catapult/UnitFigure.h"
#include "battle/spawn/SpawnPanelModel.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/UnitStatus.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// An 8×8 white sprite. The tests look only for the renderer, so all parts can share the same
// pixels and differ by name alone.
std::shared_ptr<const Sprite> Picture(const char* name) {
  return std::make_shared<const Sprite>(Sprite::Filled(name, 8, 8, Sprite::Pack(255, 255, 255)));
}

// A unit with behaviour, a body picture, a weapon picture and a hit-point bar.
void BuildUnit(GameObject& root) {
  // The rigidbody and the status sit on the same object as the body picture, so a figure has to
  // pick components one by one: the mounting test wants both gone and the renderer kept.
  root.AddComponent<Rigidbody2D>();
  root.AddComponent<BoxCollider2D>().SetSize({0.5f, 1.0f});
  root.AddComponent<UnitStatus>();
  root.AddComponent<SpriteRenderer>(Picture("body"));
  GameObject& weapon = root.scene().CreateObject("Weapon", &root);
  weapon.transform().SetLocalPosition({0.3f, 0.5f, 0.0f});
  weapon.AddComponent<SpriteRenderer>(Picture("sword"));
  // The bar carries a renderer like the weapon does, so only its name tells a figure to leave it
  // out.
  root.scene()
      .CreateObject(UnitFigure::UNIT_HEALTH_CANVAS, &root)
      .AddComponent<SpriteRenderer>(Picture("bar"));
}

// BulletCtl on the root is what makes an object count as a carrier, in ActiveCarriers and in the
// last test.
void BuildCarrier(GameObject& root) {
  auto& rb = root.AddComponent<Rigidbody2D>();
  rb.SetGravityScale(0.0f);
  rb.SetMass(1.0f);
  root.AddComponent<CircleCollider2D>().SetRadius(0.3f);
  root.AddComponent<BulletCtl>();
}

struct MagazineFixture : ::testing::Test {
  // Must stand before the engine, which is built on it: members are constructed in this order and
  // destroyed in reverse.
  HeadlessPlatform platform;
  Engine engine{platform};
  std::shared_ptr<TeamDto> side = std::make_shared<AllyTeamDto>();
  std::shared_ptr<SpawnPanelModel> panel = SpawnPanelModel::Create();
  CtpShootCtl* catapult = nullptr;
  CtpMagazine* magazine = nullptr;

  MagazineFixture() {
    InstallAppSystems(engine);
    // Both hold state shared by the whole process, so what an earlier test left is cleared before
    // the panel is registered.
    StateObserver::Reset();
    Destroyer::Reset();
    StateObserver::Instance().SetSpawnPanelModel(panel);
    auto& assets = engine.GetSystem<Assets>();
    const BarbarianMeta barbarian;
    const GiantMeta giant;
    for (const AbsUnitMeta* kind :
         {static_cast<const AbsUnitMeta*>(&barbarian), static_cast<const AbsUnitMeta*>(&giant)}) {
      const AbsUnitMeta& meta = *kind;
      // A path is registered only if it is still free, so kinds that name the same path share the
      // first template.
      if (!assets.IsRegistered(meta.PrefabPath()))
        assets.RegisterTemplate(meta.PrefabPath(), BuildUnit);
      if (!assets.IsRegistered(meta.SoulPrefabPath()))
        assets.RegisterTemplate(meta.SoulPrefabPath(), [](GameObject&) {});
      if (!assets.IsRegistered(meta.BulletMeta().PrefabPath()))
        assets.RegisterTemplate(meta.BulletMeta().PrefabPath(), BuildCarrier);
    }
    GameObject& ctp = scene().CreateObject("ctp");
    // The nose is a child of the catapult, so destroying "ctp" takes the mounted figures with it.
    GameObject& nose = scene().CreateObject("Nose", &ctp);
    catapult = &ctp.AddComponent<CtpShootCtl>(nose.transform(), std::vector<GameObject*>{});
    magazine = &ctp.AddComponent<CtpMagazine>(*catapult);
  }
  ~MagazineFixture() override { StateObserver::Reset(); }

  Scene& scene() { return engine.scenes().activeScene(); }
  // Fills the panel and the magazine from the same list and runs frames until the pools are ready.
  // The list must not be empty, because its first kind becomes the selected one.
  void Load(std::vector<UnitProductionDto> units) {
    // The panel is filled first because the list is moved into SetupAsync below.
    for (const UnitProductionDto& unit : units)
      panel->AddItem(unit);
    panel->SetSelected(panel->Items().front());
    Task<void> setup = magazine->SetupAsync(side, panel, std::move(units));
    // Setup spreads over frames; 30 is a ceiling so that a stuck setup fails the test and does not
    // hang it.
    for (int i = 0; i < 30 && !setup.IsCompleted(); ++i)
      engine.RunFrame();
    ASSERT_TRUE(setup.IsCompleted());
    setup.Result();
  }
  // Counts carriers in flight. Prepared ones wait inactive, so a full pool adds nothing; each
  // object adds 0 or 1.
  int ActiveCarriers() {
    int active = 0;
    for (GameObject* o : scene().roots())
      active += o->GetComponent<BulletCtl>() && o->activeSelf();
    return active;
  }
};

}  // namespace

TEST_F(MagazineFixture, MountsAPictureOnlyFigureOfEveryKindAndShowsTheSelectedOne) {
  Load({{std::make_shared<BarbarianMeta>(), 2}, {std::make_shared<GiantMeta>(), 1}});

  GameObject& nose = scene().Get("ctp/Nose");
  // Three units of two kinds give two figures: one for each kind, not one for each unit.
  ASSERT_EQ(nose.children().size(), 2u);
  for (GameObject* model : nose.children()) {
    SCOPED_TRACE(model->name());
    EXPECT_NE(model->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(model->GetComponent<UnitStatus>(), nullptr) << "no behaviour";
    EXPECT_EQ(model->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_NE(model->Find("Weapon"), nullptr);
    EXPECT_EQ(model->Find(UnitFigure::UNIT_HEALTH_CANVAS), nullptr) << "no hit-point bar";
  }
  // Figures stand in list order, and Load selected the first kind.
  EXPECT_EQ(catapult->SelectedUnit(), nose.children()[0]);
  EXPECT_NE(catapult->SelectedUnit()->transform().localScale().x, 0.0f);
  // Hiding is done with a zero scale, so the giant's figure is still found among the nose's
  // children.
  EXPECT_EQ(nose.children()[1]->transform().localScale().x, 0.0f) << "the giant waits hidden";
}

TEST_F(MagazineFixture, EachLaunchPushesAPreparedCarrierOfItsKindUntilThePoolIsEmpty) {
  auto barbarian = std::make_shared<BarbarianMeta>();
  Load({{barbarian, 2}});
  ASSERT_TRUE(magazine->IsFilled());
  EXPECT_EQ(magazine->Launcher().Remaining(barbarian->ID()), 2u);
  // Two carriers exist at this point, both inactive.
  EXPECT_EQ(ActiveCarriers(), 0);

  // One launch more than the pool holds: the stock goes 2, 1, 0 and then stays at 0.
  for (int launch = 1; launch <= 3; ++launch) {
    catapult->Shoot({-1.0f, 1.0f}, barbarian, true);
    engine.RunFrame();
  }
  EXPECT_EQ(magazine->Launcher().Remaining(barbarian->ID()), 0u);
  EXPECT_EQ(ActiveCarriers(), 2) << "the third launch finds the pool empty";
}

TEST_F(MagazineFixture, AKindCanBeLaunchedOnlyWhileItHasAPreparedCarrier) {
  // Load is not used here because it waits for the whole setup, and this test has to look in the
  // middle of it.
  auto barbarian = std::make_shared<BarbarianMeta>();
  auto giant = std::make_shared<GiantMeta>();
  panel->AddItem({barbarian, 3});
  panel->AddItem({giant, 1});
  Task<void> setup = magazine->SetupAsync(side, panel, {{barbarian, 3}, {giant, 1}});
  // Stops at the first frame in which a barbarian carrier is ready. Pools are filled in list
  // order, so the giant has none yet.
  for (int i = 0; i < 30 && magazine->Launcher().Remaining(barbarian->ID()) == 0; ++i)
    engine.RunFrame();
  EXPECT_TRUE(catapult->CanShoot(*barbarian));
  EXPECT_FALSE(catapult->CanShoot(*giant)) << "its pool is filled after the barbarians'";

  for (int i = 0; i < 30 && !setup.IsCompleted(); ++i)
    engine.RunFrame();
  ASSERT_TRUE(setup.IsCompleted());
  EXPECT_TRUE(catapult->CanShoot(*giant));
  catapult->Shoot({-1.0f, 1.0f}, giant, true);
  // The single giant carrier is taken inside Shoot, so the answer changes without a frame in
  // between.
  EXPECT_FALSE(catapult->CanShoot(*giant));
}

TEST_F(MagazineFixture, StopsFillingOnceTheCatapultIsGone) {
  auto barbarian = std::make_shared<BarbarianMeta>();
  // Fifty carriers are more than one frame prepares, so the catapult goes while the filling is
  // still under way.
  panel->AddItem({barbarian, 50});
  Task<void> setup = magazine->SetupAsync(side, panel, {{barbarian, 50}});
  engine.RunFrame();
  scene().Destroy(scene().Get("ctp"));
  for (int i = 0; i < 10; ++i)
    engine.RunFrame();
  // The task has to finish by itself after its owner is gone; it must not stay suspended forever.
  EXPECT_TRUE(setup.IsCompleted());
  int carriers = 0;
  // Counts inactive carriers too, unlike ActiveCarriers, because the prepared ones were never
  // launched.
  for (GameObject* o : scene().roots())
    carriers += o->GetComponent<BulletCtl>() != nullptr;
  EXPECT_LT(carriers, 50);
}
