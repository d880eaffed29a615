/*
 * Builds battle objects from their registered templates in a headless engine and checks both the
 * parts they carry and what they do over simulated time. Battlefield registers the templates, lays
 * out walls and floor, and runs frames until tasks finish. The first tests inspect freshly built
 * pieces, pictures and effects; the later ones fly a carrier, generate stored fortresses, send a
 * unit against one and let weapon pieces act on a placed unit. The field is laid out first, then a
 * generator is initialised with it, then it generates. StateObserver and Destroyer hold static
 * state, so a Battlefield resets both before it starts.
 */
#include "battle/templates/BattleTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/StateObserver.h"
#include "battle/TeamDto.h"
#include "battle/carrier/BulletCtl.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/field/FieldInitializer.h"
#include "battle/field/TiledPicture.h"
#include "battle/stage/EnemyStageGenerator.h"
#include "battle/templates/EffectTemplates.h"
#include "battle/templates/FieldTemplates.h"
#include "battle/unit/CharacterMovementCtl.h"
#include "battle/unit/Destroyer.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "fortress/battle/BlockCtl.h"
#include "fortress/battle/BlockVars.h"
#include "fortress/battle/CrystalVars.h"
#include "fortress/battle/IWeaponBlockCtl.h"
#include "fortress/weapons/TurretWeaponBlockCtl.h"
#include "gamedata/BaseBlockMetaUtil.h"
#include "gamedata/BaseUnitMetaUtil.h"
#include "gamedata/MetaDto.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "gamedata/blocks/BaseWeaponBlockMeta.h"
#include "gamedata/blocks/IWeaponBlockMeta.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/EngineSetup.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/LabelConst.h"
#include "shell/LayerName.h"
#include "shell/PathConst.h"

using namespace engine;

namespace {

using M = AbsBlockMeta;

// The floor layout, the landing checks and the crafted piece all derive their heights from this
// value, so they move together when it changes.
constexpr float kFloorTop = -3.0f;

// The real loop with every battle template registered; on demand a field like the battle
// scene's, the floor's top at y = -3 where the stored fortresses stand.
class Battlefield {
 public:
  // The members are built before this body runs, so the engine already has its platform here.
  // Systems are installed before the templates are registered because assets() fetches the Assets
  // system from the engine.
  Battlefield() {
    StateObserver::Reset();
    Destroyer::Reset();
    InstallAppSystems(engine_);
    RegisterBattleTemplates(assets());
  }
  // A destructor body runs before the members are destroyed, so the observer is reset while the
  // engine and its scene still exist.
  ~Battlefield() { StateObserver::Reset(); }

  Assets& assets() { return engine_.GetSystem<Assets>(); }
  Scene& scene() { return engine_.scenes().activeScene(); }

  // Runs frames until the task completes and gives up after 1000, about 16.7 s at 60 frames a
  // second, so a stalled task fails the test instead of hanging it. The check is an EXPECT because
  // googletest's ASSERT macros need a function that returns void.
  template <class T>
  T Await(Task<T> task) {
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i)
      engine_.RunFrame();
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
  }
  // A failed ASSERT leaves just this helper: Result() is not reached for an unfinished task, but
  // the calling test carries on.
  void Await(Task<void> task) {
    for (int i = 0; i < 1000 && !task.IsCompleted(); ++i)
      engine_.RunFrame();
    ASSERT_TRUE(task.IsCompleted());
    task.Result();
  }
  // Turns seconds into frames at 60 a second. Adding 0.5 before the cut rounds to the nearest
  // frame, so a product slightly under a whole number loses none: 0.1 s gives 6.5, cut to 6
  // frames.
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
      engine_.RunFrame();
  }
  std::shared_ptr<Sprite> Picture(const std::string& address) {
    return Await(assets().LoadAsync<Sprite>(address));
  }

  // The battle scene's walls, floor and ceiling, laid out for the defending side.
  std::shared_ptr<FieldInitializer> LayOutField(const std::shared_ptr<TeamDto>& team) {
    // The inner CreateObject supplies the parent, which gives the path Backgrounds/walls that the
    // Get calls below look up.
    GameObject& walls = scene().CreateObject("walls", &scene().CreateObject("Backgrounds"));
    for (const char* name : {"wall_top", "wall_bottom", "wall_left", "wall_right"}) {
      GameObject& wall = scene().CreateObject(name, &walls);
      wall.AddComponent<BoxCollider2D>();
      wall.AddComponent<TiledPicture>();
    }
    scene().Get("Backgrounds/walls/wall_top").transform().SetPosition({0, 12, 0});
    GameObject& floor = scene().Get("Backgrounds/walls/wall_bottom");
    // Half a unit under the surface: a floor one unit high centred at -3.5 has its top at -3.
    floor.transform().SetPosition({0, kFloorTop - 0.5f, 0});
    floor.SetLayer(LayerName::WallBottom);
    scene().CreateObject("Background", &scene().Get("Backgrounds")).AddComponent<TiledPicture>();
    auto field = std::make_shared<FieldInitializer>(team, FieldInitializer::TEMP_FIELD_SIZE,
                                                    [] { return nullptr; });
    // The layout has to finish before the field is returned, because callers go straight on to
    // pass it to a generator or drop a unit on it.
    Await(field->ExecAsync());
    return field;
  }

  EnemyStageGenerator& Generator() {
    return scene().CreateObject("Generator").AddComponent<EnemyStageGenerator>();
  }
  // The inspector stream passed in here is the one the packaged fortress test later fires by hand
  // to bring up the health bars.
  void Generate(StageGenerator& generator) {
    Await(generator.GenerateAsync(StateObserver::Instance().OnInspector().AsObservable()));
  }

  // A player's unit of 0.5 × 1 standing with its feet at `feet`.
  GameObject& PlaceUnit(Vector3 feet, bool withBody = false) {
    // Box and centre are both raised by half the height, so the object's position is its feet:
    // placed at y = -3, the box spans -3 to -2. The 1000 hit points are the figure ExpectHurt
    // compares with, and the callback given to Setup is empty, so it removes nothing.
    GameObject& unit = scene().Instantiate(
        [withBody](GameObject& root) {
          // Physics can move the unit only if it has a body. The magnet case asks for one so that
          // the unit can be pulled; the other weapon cases leave it out.
          if (withBody) {
            root.AddComponent<Rigidbody2D>().SetMass(1.0f);
          }
          auto& box = root.AddComponent<BoxCollider2D>();
          box.SetSize({0.5f, 1.0f});
          box.SetOffset({0.0f, 0.5f});
          auto& status = root.AddComponent<UnitStatus>();
          status.Setup(
              1000, [] {}, 1);
          auto& vars = root.AddComponent<UnitVars>();
          vars.SetUnitStatus(&status);
          vars.SetCenterOffset({0.0f, 0.5f, 0.0f});
        },
        "Unit");
    unit.SetLayer(LayerName::Ally);
    unit.transform().SetPosition(feet);
    return unit;
  }

  // Declared ahead of the engine, which is constructed from it; members are destroyed in reverse
  // order, so the platform outlives the engine.
  HeadlessPlatform platform_;
  Engine engine_{platform_};
};

// googletest creates a new fixture object for each test, so each one starts with its own engine,
// scene and registered templates.
class TemplateScene : public ::testing::Test, protected Battlefield {};

// Casts sideways to the weapon interface. The pointer form yields null for a plain material, where
// a reference cast would throw.
bool IsWeapon(const AbsBlockMeta& meta) {
  return dynamic_cast<const IWeaponBlockMeta*>(&meta) != nullptr;
}

// Metadata and template are checked against each other: whether a kind's metadata implements the
// weapon interface decides both the ObjType its piece must report and whether a weapon controller
// must be present.
TEST_F(TemplateScene, EveryPieceKindBuildsAFullPieceWhoseWeaponTakesItsOwnKindsPart) {
  EnemyTeamDto side;
  BaseBlockMetaUtil kinds;
  for (const auto& meta : kinds.All()) {
    SCOPED_TRACE(meta->ID());
    ASSERT_TRUE(assets().IsRegistered(meta->PrefabPath()));
    GameObject& piece = assets().Instantiate(meta->PrefabPath());
    EXPECT_NE(piece.GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_NE(piece.GetComponent<BoxCollider2D>(), nullptr);
    EXPECT_NE(piece.GetComponent<Rigidbody2D>(), nullptr);
    ASSERT_NE(piece.GetComponent<UnitStatus>(), nullptr);
    EXPECT_NE(piece.GetComponent<UnitStatus>()->imgHealthFrame, nullptr);
    ASSERT_NE(piece.GetComponent<BlockCtl>(), nullptr);
    EXPECT_NE(piece.GetComponent<BlockCtl>()->destroyEffectPrefab, nullptr);
    ASSERT_NE(piece.GetComponent<BlockVars>(), nullptr);
    EXPECT_EQ(piece.GetComponent<BlockVars>()->ObjType(),
              IsWeapon(*meta) ? ObjType::WeaponBlock : ObjType::Block);
    auto* weapon = piece.GetComponent<IWeaponBlockCtl>();
    // Ends the test when piece and metadata disagree, so the reference cast in the branch below
    // meets only metadata that implements the interface.
    ASSERT_EQ(weapon != nullptr, IsWeapon(*meta));
    if (weapon) {
      EXPECT_NO_THROW(weapon->Init(side, dynamic_cast<IWeaponBlockMeta&>(*meta)));
    }
    if (auto* turret = piece.GetComponent<TurretWeaponBlockCtl>()) {
      EXPECT_NE(turret->projectilePrefab, nullptr);
      EXPECT_NE(turret->muzzle, nullptr);
      // The mud launcher is the one kind for which a turret controller is expected to have no
      // nose.
      EXPECT_EQ(turret->nose != nullptr, meta->ID() != M::ID_MUD_LAUNCHER);
    }
  }
  // Loading by label instead of by address shows that the block template carries the label as well
  // as its address.
  const auto warmed = Await(assets().LoadByLabelAsync<Template>(LabelConst::BLOCK_PREFAB));
  std::set<std::string> addresses;
  for (const auto& prefab : warmed)
    addresses.insert(prefab->address());
  EXPECT_TRUE(addresses.count(PathConst::BLOCK_PREFAB)) << "the generator warms it by its label";
}

TEST_F(TemplateScene, EveryPieceAndUnitPictureIsItsOwnAndOnlyTurretsHaveAnotherInTheEditor) {
  BaseBlockMetaUtil kinds;
  // The pixels themselves are the key. insert reports false for a picture already in the set, so
  // two kinds with identical pixels fail even if their addresses differ.
  std::set<std::vector<std::uint32_t>> pieces;
  for (const auto& meta : kinds.All()) {
    SCOPED_TRACE(meta->ID());
    std::shared_ptr<Sprite> field = Picture(meta->Path());
    std::shared_ptr<Sprite> editor = Picture(meta->PathForCraft());
    ASSERT_TRUE(field && editor);
    EXPECT_FLOAT_EQ(field->worldSize().x, 1.0f);
    EXPECT_TRUE(pieces.insert(field->rgba).second) << "looks like another kind";
    // For these three kinds the editor picture must differ from the one on the field; for the
    // others, the mud launcher included, the pixels must be equal.
    const bool turret = meta->ID() == M::ID_CANNON || meta->ID() == M::ID_BOWGUN ||
                        meta->ID() == M::ID_ROCKET_LAUNCHER;
    EXPECT_EQ(editor->rgba != field->rgba, turret);
  }
  BaseUnitMetaUtil units;
  // A second set, so icons are compared with one another and not with the pictures of the pieces.
  std::set<std::vector<std::uint32_t>> icons;
  for (const auto& meta : units.All()) {
    SCOPED_TRACE(meta->IconPath());
    std::shared_ptr<Sprite> icon = Picture(meta->IconPath());
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icons.insert(icon->rgba).second);
  }
}

TEST_F(TemplateScene, TheFixedAddressesBuildWhatTheirLoadersNeedAndRegisteringTwiceAddsNothing) {
  // Pairs an address with a check on the object built from it. The checks are lambdas returning
  // void, so a failed ASSERT ends that check alone and the loop goes on to the next address.
  struct Case {
    std::string address;
    std::function<void(GameObject&)> expect;
  };
  const Case cases[] = {
      {FieldInitializer::CRYSTAL_PREFAB,
       [](GameObject& o) {
         ASSERT_NE(o.GetComponent<BoxCollider2D>(), nullptr);
         // An offset of half the height puts the box's lower edge at the object's origin; a box 2
         // high needs an offset of 1.
         EXPECT_NEAR(o.GetComponent<BoxCollider2D>()->offset().y,
                     o.GetComponent<BoxCollider2D>()->size().y / 2, 1e-6f)
             << "the box stands on the position";
         EXPECT_NE(o.GetComponent<UnitStatus>(), nullptr);
         EXPECT_NE(o.GetComponent<CrystalVars>(), nullptr);
         EXPECT_NE(o.GetComponent<SpriteRenderer>()->sprite(), nullptr);
       }},
      {PathConst::MINI_CRYSTAL_PREFAB,
       [](GameObject& o) {
         ASSERT_NE(o.GetComponent<BoxCollider2D>(), nullptr);
         EXPECT_NE(o.GetComponent<UnitStatus>(), nullptr);
         EXPECT_NE(o.GetComponent<MiniCrystalVars>(), nullptr);
         EXPECT_NE(o.GetComponent<SpriteRenderer>()->sprite(), nullptr);
       }},
      {BarbarianMeta().BulletMeta().PrefabPath(),
       [](GameObject& o) {
         auto* ctl = o.GetComponent<BulletCtl>();
         ASSERT_NE(ctl, nullptr);
         EXPECT_NE(ctl->circleCollider2DForCollision, nullptr);
         ASSERT_NE(ctl->circleCollider2DForTrigger, nullptr);
         EXPECT_TRUE(ctl->circleCollider2DForTrigger->isTrigger());
         EXPECT_NE(ctl->hitEffectPrefab, nullptr);
         EXPECT_NE(ctl->bulletThornSprite, nullptr);
         EXPECT_FLOAT_EQ(o.GetComponent<Rigidbody2D>()->mass(), 1.0f) << "the preview needs it";
         EXPECT_NE(o.GetComponent<UnitStatus>(), nullptr);
       }},
      {BarbarianMeta().CatapultMeta().PrefabPath(),
       [](GameObject& o) {
         EXPECT_NE(o.GetComponent<CtpShootCtl>(), nullptr);
         EXPECT_NE(o.GetComponent<SpriteRenderer>()->sprite(), nullptr);
         EXPECT_NE(o.Find(FieldTemplates::CATAPULT_NOSE), nullptr);
       }},
      {PathConst::BLOCK_DESTRUCTION_EFFECT_PREFAB,
       [](GameObject& o) { EXPECT_NE(o.GetComponent<ParticleSystem>(), nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_TRUE(assets().IsRegistered(c.address));
    c.expect(assets().Instantiate(c.address));
  }
  // The fixture's constructor has already registered the templates once, so this is the second
  // registration, and it must not throw.
  EXPECT_NO_THROW(RegisterBattleTemplates(assets()));
}

TEST_F(TemplateScene, EffectsClearThemselvesWhileTheLockOnMarkerStaysForItsRocket) {
  struct Case {
    const char* address;
    // Whether the object should still exist 3.1 s after it was built.
    bool stays;
  };
  const Case cases[] = {{EffectTemplates::HIT, false},
                        {EffectTemplates::EXPLOSION, false},
                        {EffectTemplates::MUD_SPLASH, false},
                        {PathConst::BLOCK_DESTRUCTION_EFFECT_PREFAB, false},
                        {EffectTemplates::LOCK_ON, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // Four of the five objects are gone by the last check, where a reference would dangle. The
    // weak handle can be asked about the object without keeping it alive.
    std::weak_ptr<void> effect = assets().Instantiate(c.address).lifetime();
    RunSeconds(0.1);
    ASSERT_FALSE(effect.expired());
    RunSeconds(3.0);
    EXPECT_EQ(!effect.expired(), c.stays);
  }
  GameObject& marker = *scene().Find("LockOn");
  EXPECT_NE(marker.GetComponent<SpriteRenderer>()->sprite(), nullptr) << "still shown";
}

// The two kinds cover both looks: the barbarian's carrier shows its cloud child and has no sprite,
// while the giant's has a sprite and keeps the cloud off.
TEST_F(TemplateScene, ACarrierFliesInTheLookOfItsKindAndDropsItsUnitOnTheFloor) {
  LayOutField(std::make_shared<EnemyTeamDto>());
  AllyTeamDto side;
  BarbarianMeta barbarian;
  GiantMeta giant;
  struct Case {
    const AbsUnitMeta* kind;
    bool thorn;
  };
  for (const Case c : {Case{&barbarian, false}, Case{&giant, true}}) {
    SCOPED_TRACE(c.thorn);
    GameObject& carrier = assets().Instantiate(c.kind->BulletMeta().PrefabPath());
    carrier.transform().SetPosition({0.0f, 2.0f, 0.0f});
    auto& ctl = *carrier.GetComponent<BulletCtl>();
    // Setup has to finish before the carrier is shown and thrown, since its look and ctl.unit()
    // are read right afterwards.
    Await(ctl.SetupAsync(side, *c.kind, nullptr));
    carrier.SetActive(true);
    carrier.GetComponent<Rigidbody2D>()->SetVelocity({-4.0f, 2.0f});
    EXPECT_EQ(carrier.Child(FieldTemplates::CARRIER_CLOUD).activeSelf(), !c.thorn);
    EXPECT_EQ(carrier.GetComponent<SpriteRenderer>()->sprite() != nullptr, c.thorn);
    // Fetched while the carrier exists: ctl is destroyed along with it, yet the dropped unit is
    // examined after that.
    GameObject& unit = *ctl.unit();
    auto carrierAlive = carrier.lifetime();
    // The carrier's own lifetime plus 2 s leaves time for the release and for the fall to the
    // floor at -3.
    RunSeconds(c.kind->BulletMeta().LifeTime() + 2.0);
    EXPECT_TRUE(carrierAlive.expired()) << "released, then removed";
    EXPECT_TRUE(unit.activeSelf());
    EXPECT_NEAR(unit.transform().position().y, kFloorTop, 0.1f) << "landed";
    EXPECT_LT(unit.transform().position().x, 0.0f) << "carried toward the fortress";
  }
}

TEST_F(TemplateScene, ThePackagedFortressWithEveryKindStandsOnTheFloorAndItsPiecesBreakIntoRubble) {
  auto team = std::make_shared<EnemyTeamDto>();
  auto field = LayOutField(team);
  EnemyStageGenerator& generator = Generator();
  Await(generator.InitAsync(team, StagePrefsDto{3, 10}, field));
  Generate(generator);
  ASSERT_NE(field->Crystal(), nullptr);
  EXPECT_NE(field->Crystal()->GetComponent<SpriteRenderer>()->sprite(), nullptr);
  ASSERT_EQ(generator.MiniCrystalList().size(), 2u);

  std::set<int> kinds;
  // Start positions in the order of BlockList(). They are compared by index later, so the list has
  // to keep its order while the fortress stands.
  std::vector<Vector3> placed;
  for (const GameObject* block : generator.BlockList()) {
    const AbsBlockMeta& meta = *block->GetComponent<BlockCtl>()->BlockMeta();
    kinds.insert(meta.ID());
    placed.push_back(block->transform().position());
    // This compares sprite handles, not pixels, so the loader has to hand out the same object when
    // an address is loaded again.
    EXPECT_EQ(block->GetComponent<SpriteRenderer>()->sprite(), Picture(meta.Path())) << meta.ID();
  }
  EXPECT_EQ(kinds.size(), 13u) << "materials and weapons of the stage";

  // 180 frames of physics test whether the fortress is stable: a piece may shift by no more than
  // 0.05 on either axis.
  RunSeconds(3.0);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(generator.BlockList()[i], nullptr);
    EXPECT_NEAR(generator.BlockList()[i]->transform().position().x, placed[i].x, 0.05f);
    EXPECT_NEAR(generator.BlockList()[i]->transform().position().y, placed[i].y, 0.05f);
  }

  GameObject& wood = *generator.BlockList().front();
  // With more than one hit point the piece outlives the blow of 1 below and can still be asked
  // about its bar.
  ASSERT_GT(wood.GetComponent<UnitStatus>()->HP().Value(), 1);
  wood.GetComponent<UnitStatus>()->TakeDamage(1);
  // The mini crystals have taken no damage, so their bars depend on this event, sent on the stream
  // that Generate passed to the generator.
  StateObserver::Instance().OnInspector().OnNext(Unit{});
  engine_.RunFrame();
  EXPECT_TRUE(wood.GetComponent<UnitStatus>()->isBarShown()) << "a blow shows the bar";
  for (const GameObject* mini : generator.MiniCrystalList())
    EXPECT_TRUE(mini->GetComponent<UnitStatus>()->isBarShown()) << "so does the inspection";

  // Searches for the highest piece that is not a weapon, starting from the first in the list; the
  // strict comparison keeps the earlier piece when heights are equal. Weapons are passed over
  // because breaking some of them has effects of its own, as in the iron trap and poison cases
  // further down.
  GameObject* top = generator.BlockList().front();
  for (GameObject* block : generator.BlockList())
    if (block->transform().position().y > top->transform().position().y &&
        !IsWeapon(*block->GetComponent<BlockCtl>()->BlockMeta()))
      top = block;
  // Read before the blow, because the piece can't be asked once it is destroyed and the failure
  // message still needs the number.
  const int id = top->GetComponent<BlockCtl>()->BlockMeta()->ID();
  top->GetComponent<UnitStatus>()->TakeDamage(100000);
  engine_.RunFrame();
  GameObject* rubble = scene().Find("BlockDestruction");
  ASSERT_NE(rubble, nullptr);
  ASSERT_NE(rubble->GetComponent<ParticleSystem>(), nullptr);
  EXPECT_NE(rubble->GetComponent<SpriteRenderer>()->sprite(), nullptr) << "block " << id;
  RunSeconds(2.0);
  EXPECT_EQ(scene().Find("BlockDestruction"), nullptr) << "the rubble clears itself";
}

TEST_F(TemplateScene, ALandedBarbarianWalksUpToTheStoredFortressAndBreaksItsNearestPiece) {
  auto team = std::make_shared<EnemyTeamDto>();
  auto field = LayOutField(team);
  EnemyStageGenerator& generator = Generator();
  Await(generator.InitAsync(team, StagePrefsDto{1, 1}, field));
  Generate(generator);
  // The attacker comes from the right and walks toward negative x, so the piece it meets first is
  // the one with the largest x.
  const GameObject* nearest = nullptr;
  for (const GameObject* block : generator.BlockList())
    if (!nearest || block->transform().position().x > nearest->transform().position().x)
      nearest = block;
  // The unit is expected to destroy this piece, after which the raw pointer must not be followed;
  // the weak handle can still tell that it is gone.
  std::weak_ptr<void> piece = nearest->lifetime();

  AllyTeamDto side;
  BarbarianMeta barbarian;
  GameObject& unit = assets().Instantiate(barbarian.PrefabPath());
  unit.transform().SetPosition({nearest->transform().position().x + 2.0f, kFloorTop, 0.0f});
  GameObject& soul = assets().Instantiate(barbarian.SoulPrefabPath());
  // The soul waits inactive; it belongs to the unit's death, which this test doesn't bring about.
  soul.SetActive(false);
  unit.GetComponent<CharacterMovementCtl>()->Setup(side, barbarian, &soul);
  RunSeconds(10.0);
  EXPECT_TRUE(piece.expired());
}

// A weapon piece of a stored fortress and a unit of the player around it.
struct WeaponCase {
  int id;
  // Added to the piece's centre: beside a piece centred at y = -2.5, an offset of -0.5 puts the
  // feet at -3, on the floor.
  Vector3 unitFromPiece;  // feet
  // Set for the iron trap and the poison. The piece is already broken when the unit arrives, so
  // the harm has to come from what the break sets off, not from a standing piece.
  bool breakPieceFirst;
  // The vector is the spot where the unit was placed, not the piece's position, so a check can
  // measure how far the unit has moved.
  std::function<void(GameObject& unit, Vector3 placedAt)> expect;
};

// 1000 is the hit points PlaceUnit gives a unit; the two numbers have to change together.
void ExpectHurt(GameObject& unit, Vector3) {
  EXPECT_LT(unit.GetComponent<UnitStatus>()->HP().Value(), 1000);
}

// A plain TEST, because each case builds a Battlefield of its own. One weapon's projectiles and
// leftovers therefore can't reach the unit of the next case.
TEST(BattleTemplates, EveryWeaponPieceOfAStoredFortressActsOnTheUnitsAroundIt) {
  const WeaponCase cases[] = {
      {M::ID_CANNON, {2.0f, -0.5f, 0.0f}, false, ExpectHurt},
      {M::ID_BOWGUN, {3.0f, -0.5f, 0.0f}, false, ExpectHurt},
      {M::ID_HEDGEHOG, {0.6f, -0.5f, 0.0f}, false, ExpectHurt},
      {M::ID_IRON_TRAP, {2.0f, -0.5f, 0.0f}, true, ExpectHurt},
      {M::ID_ROCKET_LAUNCHER, {3.0f, -0.5f, 0.0f}, false, ExpectHurt},
      {M::ID_MUD_LAUNCHER,
       {2.0f, -0.5f, 0.0f},
       false,
       [](GameObject& unit, Vector3 placedAt) {
         ExpectHurt(unit, placedAt);
         // Mud has to slow the unit as well as hurt it; a factor of 1 would leave its speed
         // unchanged.
         EXPECT_LT(unit.GetComponent<UnitStatus>()->SlowStatus().factor, 1.0f);
       }},
      {M::ID_POISON, {0.2f, -0.5f, 0.0f}, true, ExpectHurt},
      {M::ID_MAGNET,
       {1.62f, -0.5f, 0.0f},
       false,
       [](GameObject& unit, Vector3 placedAt) {
         // The unit starts 1.62 to the right of the magnet, so it has to end less than 1.52 to the
         // right of it.
         EXPECT_LT(unit.transform().position().x, placedAt.x - 0.1f) << "pulled to the fortress";
       }},
  };
  for (const WeaponCase& c : cases) {
    SCOPED_TRACE(c.id);
    Battlefield battle;
    auto team = std::make_shared<EnemyTeamDto>();
    auto& meta =
        dynamic_cast<IWeaponBlockMeta&>(*team->MetaDto()->BlockMetaUtil.AllDict().at(c.id));
    // A weapon whose attack power is 0 would leave the unit at 1000 hit points and ExpectHurt
    // could not pass. The value is set before the generator is given the team.
    if (meta.WeaponBlockMeta().AttackPower() == 0)
      meta.WeaponBlockMeta().SetAttackPower(3);
    auto field = battle.LayOutField(team);
    EnemyStageGenerator& generator = battle.Generator();
    // The craft holds a single item, so front() below is the piece under test. Its centre lies
    // half a unit above the floor, at y = -2.5, so a piece one unit high rests on it.
    CraftEntity craft;
    craft.CraftItems = {{c.id, {8.5f, kFloorTop + 0.5f, 0.0f}}};
    // The cast selects the base class's InitAsync, which takes a craft directly, instead of the
    // one taking StagePrefsDto that the fortress tests call.
    battle.Await(static_cast<StageGenerator&>(generator).InitAsync(team, craft, field));
    battle.Generate(generator);
    GameObject& piece = *generator.BlockList().front();
    // Worked out before the piece is broken, since the reference must not be used once the blow
    // has removed it.
    const Vector3 at = piece.transform().position() + c.unitFromPiece;
    if (c.breakPieceFirst) {
      piece.GetComponent<UnitStatus>()->TakeDamage(100000);
      battle.RunSeconds(0.1);
    }
    GameObject& unit = battle.PlaceUnit(at, c.id == M::ID_MAGNET);
    // 240 frames, in which the weapon has to act at least once on the waiting unit.
    battle.RunSeconds(4.0);
    c.expect(unit, at);
  }
}

}  // namespace
