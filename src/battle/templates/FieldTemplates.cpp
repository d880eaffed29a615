/*
 * Registers by address the functions that later assemble the field's objects (crystals, the
 * carrier, the catapult) and that draw the unit icons. Each builder receives an empty root and
 * hangs pictures, colliders and control components on it. The order of those steps matters where a
 * later component is handed an earlier one, as the controllers are. Pictures come from the
 * BattlePictures cache by key, so objects of one kind share a single drawing.
 */
#include "battle/templates/FieldTemplates.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assets/art/BattleArt.h"
#include "battle/carrier/BulletCtl.h"
#include "battle/catapult/CtpShootCtl.h"
#include "battle/field/FieldInitializer.h"
#include "battle/templates/BattlePictures.h"
#include "battle/templates/CarrierLook.h"
#include "battle/templates/EffectTemplates.h"
#include "battle/templates/HealthBar.h"
#include "battle/templates/TemplateRegistry.h"
#include "battle/unit/UnitStatus.h"
#include "fortress/battle/CrystalVars.h"
#include "fortress/templates/WeaponArms.h"
#include "gamedata/BaseUnitMetaUtil.h"
#include "gamedata/bullets/BaseBulletMeta.h"
#include "gamedata/catapults/AbsCatapultMeta.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/PathConst.h"

namespace {

// Higher orders draw in front: the catapult's arm takes the field order plus one, and the preview
// dots lie over the carrier.
constexpr int FIELD_SORTING_ORDER = 1;
constexpr int CARRIER_SORTING_ORDER = 6;
constexpr int PREVIEW_SORTING_ORDER = 15;

// A crystal's picture and the box that takes the blows, standing on the object's position.
struct CrystalLook {
  // Cache key of the picture. It must differ for each drawing, because the cache draws only once
  // per key.
  const char* key;
  engine::Sprite (*draw)();
  engine::Vector2 box;
};

const CrystalLook CRYSTAL{"crystal", BattleArt::Crystal, {1.2f, 1.8f}};
const CrystalLook MINI_CRYSTAL{"mini_crystal", BattleArt::MiniCrystal, {0.6f, 0.9f}};

constexpr float CARRIER_RADIUS = 0.35f;
constexpr float CARRIER_MASS = 1.0f;  // the preview's launch speed assumes it

// A carrier that travels farther in a tick than its radius or half the thinnest piece could
// pass through that piece; slower, discrete contacts hold it.
float CarrierTunnellingTravel() {
  // The smaller limit wins: with a radius of 0.35, a thinnest side of 0.5 gives 0.25, while one of
  // 0.8 gives 0.35.
  return std::min(CARRIER_RADIUS, WeaponArms::ThinnestSide() / 2.0f);
}
// The carrier's picture points along its local up axis; the cloud is drawn flying toward -x.
constexpr float CLOUD_ROTATION = -90.0f;

// Where the arm turns on the catapult's body, from the body's foot.
const engine::Vector3 CATAPULT_AXLE{-0.15625f, 1.40625f, 0.0f};

engine::SpriteRenderer& AddPicture(engine::GameObject& object, Picture picture, int order) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(std::move(picture));
  renderer.SetSortingOrder(order);
  return renderer;
}

// Both crystal sizes share this builder; they differ in their look and in the `Vars` component
// added last.
template <class Vars>
void BuildCrystal(engine::GameObject& root, const CrystalLook& look) {
  AddPicture(root, BattlePictures::Get(look.key, look.draw), FIELD_SORTING_ORDER);
  auto& box = root.AddComponent<engine::BoxCollider2D>();
  box.SetSize(look.box);
  // Raises the box by half its height so that its bottom edge sits on the object's position: the
  // 1.8 high crystal gets an offset of 0.9 and spans 0 to 1.8.
  box.SetOffset({0.0f, look.box.y / 2.0f});
  root.AddComponent<UnitStatus>();
  // Comes after UnitStatus, which the bar is handed to.
  HealthBar::Add(root, look.box.y);
  root.AddComponent<Vars>();
}

Picture CarrierPicture(CarrierKind kind) {
  // Each kind needs its own key; under a shared one the second kind would get the first kind's
  // picture.
  const bool thorn = kind == CarrierKind::Thorn;
  return BattlePictures::Get(thorn ? "carrier/thorn" : "carrier/cloud",
                             [kind] { return BattleArt::Carrier(kind); });
}

// Two circles of equal radius: the solid one starts enabled, the trigger disabled. BulletCtl gets
// a pointer to each, since a lookup by type could not tell them apart.
void BuildCarrier(engine::GameObject& root) {
  auto& body = root.AddComponent<engine::Rigidbody2D>();
  body.SetMass(CARRIER_MASS);
  // Keeps contacts from spinning the body, so the picture's heading is not disturbed by a bump.
  body.SetFreezeRotation(true);
  body.SetContinuousCollisionBeyond(CarrierTunnellingTravel());
  auto& solid = root.AddComponent<engine::CircleCollider2D>();
  solid.SetRadius(CARRIER_RADIUS);
  auto& trigger = root.AddComponent<engine::CircleCollider2D>();
  trigger.SetRadius(CARRIER_RADIUS);
  trigger.SetIsTrigger(true);
  trigger.SetEnabled(false);
  root.AddComponent<UnitStatus>();
  // Empty until the carrier takes the thorn look.
  root.AddComponent<engine::SpriteRenderer>().SetSortingOrder(CARRIER_SORTING_ORDER);
  engine::GameObject& cloud = root.scene().CreateObject(FieldTemplates::CARRIER_CLOUD, &root);
  // Turning the picture by -90 degrees takes its nose from -x to +y, the carrier's up axis. The
  // turn is on the child, so the root's own rotation stays free for the flight.
  cloud.transform().SetLocalRotationZ(CLOUD_ROTATION);
  AddPicture(cloud, CarrierPicture(CarrierKind::Cloud), CARRIER_SORTING_ORDER);
  root.AddComponent<CarrierLook>(cloud);
  auto& ctl = root.AddComponent<BulletCtl>();
  ctl.circleCollider2DForCollision = &solid;
  ctl.circleCollider2DForTrigger = &trigger;
  ctl.hitEffectPrefab = EffectTemplates::Hit();
  ctl.bulletThornSprite = CarrierPicture(CarrierKind::Thorn);
}

void BuildCatapult(engine::GameObject& root) {
  AddPicture(root, BattlePictures::Get("catapult/body", [] { return BattleArt::Catapult().body; }),
             FIELD_SORTING_ORDER);
  engine::GameObject& nose = root.scene().CreateObject(FieldTemplates::CATAPULT_NOSE, &root);
  // The arm is a child placed on the axle, so rotating its transform swings it about that point.
  nose.transform().SetLocalPosition(CATAPULT_AXLE);
  AddPicture(nose, BattlePictures::Get("catapult/arm", [] { return BattleArt::Catapult().arm; }),
             FIELD_SORTING_ORDER + 1);
  engine::GameObject& tracks = root.scene().CreateObject("BulletTracks", &root);
  const Picture dot = BattlePictures::Get("catapult/dot", BattleArt::TrackDot);
  std::vector<engine::GameObject*> dots;
  for (int k = 0; k < FieldTemplates::TRACK_DOT_COUNT; ++k) {
    engine::GameObject& object = root.scene().CreateObject("Dot" + std::to_string(k), &tracks);
    // The dots start on the axle; CtpShootCtl receives them in index order, along with the arm's
    // transform.
    object.transform().SetLocalPosition(CATAPULT_AXLE);
    AddPicture(object, dot, PREVIEW_SORTING_ORDER);
    dots.push_back(&object);
  }
  root.AddComponent<CtpShootCtl>(nose.transform(), std::move(dots));
}

// The spawn panel shows the kinds a player can produce.
void RegisterUnitIcons(engine::Assets& assets) {
  BaseUnitMetaUtil kinds;
  for (const auto& meta : kinds.All()) {
    const int id = meta->ID();
    // The drawing runs on the icon's first load, after this loop has ended, so the lambda copies
    // the id instead of referring to `meta`. The Idle pose must have at least one frame for
    // front().
    AddPictureOnce(assets, meta->IconPath(),
                   [id] { return BattleArt::UnitFrames(id, UnitPose::Idle).front(); });
  }
}

}  // namespace

void FieldTemplates::Register(engine::Assets& assets) {
  AddTemplateOnce(assets, FieldInitializer::CRYSTAL_PREFAB,
                  [](engine::GameObject& root) { BuildCrystal<CrystalVars>(root, CRYSTAL); });
  AddTemplateOnce(assets, PathConst::MINI_CRYSTAL_PREFAB, [](engine::GameObject& root) {
    BuildCrystal<MiniCrystalVars>(root, MINI_CRYSTAL);
  });
  // The Barbarian's metas serve here only to name the addresses; a kind whose metas give another
  // path is not covered by these two lines.
  AddTemplateOnce(assets, BarbarianMeta().BulletMeta().PrefabPath(), BuildCarrier);
  AddTemplateOnce(assets, BarbarianMeta().CatapultMeta().PrefabPath(), BuildCatapult);
  RegisterUnitIcons(assets);
}
