/*
 * Turns a plain fortress piece into a working weapon by looking its block id up in one table. A
 * row holds the id, an optional nose mount, the function that adds the weapon component, and the
 * box. Arm, NoseMount and BoxSize all find their row through KindOf, so an id without a row throws
 * in each of them. For turrets the row's function passes a projectile template to ArmTurret, which
 * reads the mount back through NoseMount and builds the nose and muzzle as child objects.
 */
#include "fortress/templates/WeaponArms.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "assets/art/BattleArt.h"
#include "battle/templates/BattlePictures.h"
#include "battle/templates/EffectTemplates.h"
#include "fortress/templates/WeaponProjectiles.h"
#include "fortress/weapons/BowgunWeaponBlockCtl.h"
#include "fortress/weapons/CannonWeaponBlockCtl.h"
#include "fortress/weapons/HedgehogWeaponBlockCtl.h"
#include "fortress/weapons/IronTrapWeaponBlockCtl.h"
#include "fortress/weapons/MagnetWeaponBlockCtl.h"
#include "fortress/weapons/MudWeaponBlockCtl.h"
#include "fortress/weapons/PoisonWeaponBlockCtl.h"
#include "fortress/weapons/RocketLauncherWeaponBlockCtl.h"
#include "gamedata/blocks/AbsBlockMeta.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"

namespace {

using M = AbsBlockMeta;

// The nose turns above the piece; its pictures point along +x from the pivot.
constexpr int NOSE_SORTING_ORDER = 2;
// From the nose's pivot to its tip, where projectiles leave.
const engine::Vector3 NOSE_TIP{0.72f, 0.0f, 0.0f};
// The mud launcher has no nose: its balls leave from the trough on top.
const engine::Vector3 TROUGH{0.0f, 0.27f, 0.0f};

// A whole piece's box, as the ordinary blocks have.
const engine::Vector2 FULL_BOX{1.0f, 1.0f};
// The hedgehog's spikes reach past its box, so what touches the box is within its reach.
const engine::Vector2 HEDGEHOG_BOX{0.7f, 1.0f};

struct WeaponKind {
  int id;
  std::optional<engine::Vector3> noseMount;
  // A plain function pointer, so the table's lambdas can capture nothing; the id is handed in as
  // an argument instead.
  void (*arm)(engine::GameObject& piece, int id);
  // Rows that leave the box out get the full 1 by 1 box.
  engine::Vector2 box = FULL_BOX;
};

engine::GameObject& AddNose(engine::GameObject& piece, int id, engine::Vector3 mount) {
  engine::GameObject& nose = piece.scene().CreateObject(WeaponArms::NOSE, &piece);
  nose.transform().SetLocalPosition(mount);
  // Keyed by id, so each kind has its own picture. The art's nose is dereferenced unchecked: a row
  // with a mount needs nose art too.
  const Picture picture = BattlePictures::Get("weapon_nose/" + std::to_string(id),
                                              [id] { return *BattleArt::WeaponBlock(id).nose; });
  nose.AddComponent<engine::SpriteRenderer>(picture).SetSortingOrder(NOSE_SORTING_ORDER);
  return nose;
}

engine::GameObject& AddMuzzle(engine::GameObject& holder, engine::Vector3 at) {
  engine::GameObject& muzzle = holder.scene().CreateObject(WeaponArms::MUZZLE, &holder);
  muzzle.transform().SetLocalPosition(at);
  return muzzle;
}

// Both branches are compiled for every Ctl, so even a kind without a nose must have a `nose`
// member beside `projectilePrefab` and `muzzle`.
template <class Ctl>
void ArmTurret(engine::GameObject& piece, int id, TemplatePtr projectile) {
  auto& ctl = piece.AddComponent<Ctl>();
  ctl.projectilePrefab = std::move(projectile);
  if (std::optional<engine::Vector3> mount = WeaponArms::NoseMount(id)) {
    ctl.nose = &AddNose(piece, id, *mount);
    // The muzzle hangs on the nose, not the piece, so it swings along as the nose turns. With the
    // cannon's nose unturned it lies at (0 + 0.72, 0.08) from the piece's centre.
    ctl.muzzle = &AddMuzzle(*ctl.nose, NOSE_TIP);
  } else {
    ctl.muzzle = &AddMuzzle(piece, TROUGH);
  }
}

// Ids must be unique, since the search stops at the first match. Projectile templates are fetched
// inside the lambdas, when a piece is armed, not when the table is built.
const WeaponKind WEAPON_KINDS[] = {
    {M::ID_CANNON, engine::Vector3{0.0f, 0.08f, 0.0f},
     [](engine::GameObject& piece, int id) {
       ArmTurret<CannonWeaponBlockCtl>(piece, id, WeaponProjectiles::CannonBall());
     }},
    {M::ID_BOWGUN, engine::Vector3{0.0f, 0.08f, 0.0f},
     [](engine::GameObject& piece, int id) {
       ArmTurret<BowgunWeaponBlockCtl>(piece, id, WeaponProjectiles::Arrow());
     }},
    {M::ID_HEDGEHOG, std::nullopt,
     [](engine::GameObject& piece, int) {
       piece.AddComponent<HedgehogWeaponBlockCtl>().hitEffectPrefab = EffectTemplates::Hit();
     },
     HEDGEHOG_BOX},
    {M::ID_IRON_TRAP, std::nullopt,
     [](engine::GameObject& piece, int) {
       piece.AddComponent<IronTrapWeaponBlockCtl>().ballPrefab = WeaponProjectiles::IronBall();
     }},
    {M::ID_ROCKET_LAUNCHER, engine::Vector3{0.22f, 0.1f, 0.0f},
     [](engine::GameObject& piece, int id) {
       ArmTurret<RocketLauncherWeaponBlockCtl>(piece, id, WeaponProjectiles::Rocket());
     }},
    {M::ID_MUD_LAUNCHER, std::nullopt,
     [](engine::GameObject& piece, int id) {
       ArmTurret<MudWeaponBlockCtl>(piece, id, WeaponProjectiles::MudBall());
     }},
    {M::ID_POISON, std::nullopt,
     [](engine::GameObject& piece, int) {
       piece.AddComponent<PoisonWeaponBlockCtl>().gasPrefab = WeaponProjectiles::Gas();
     }},
    {M::ID_MAGNET, std::nullopt,
     [](engine::GameObject& piece, int) { piece.AddComponent<MagnetWeaponBlockCtl>(); }},
};

// The reference points into the static table, so callers may keep it.
const WeaponKind& KindOf(int id) {
  const auto* kind = std::find_if(std::begin(WEAPON_KINDS), std::end(WEAPON_KINDS),
                                  [id](const WeaponKind& k) { return k.id == id; });
  if (kind == std::end(WEAPON_KINDS))
    throw std::invalid_argument("weapon block id " + std::to_string(id));
  return *kind;
}

}  // namespace

void WeaponArms::Arm(engine::GameObject& piece, int blockId) {
  // The lookup comes first, so an unknown id throws before the piece is touched.
  KindOf(blockId).arm(piece, blockId);
}

std::optional<engine::Vector3> WeaponArms::NoseMount(int blockId) {
  return KindOf(blockId).noseMount;
}

engine::Vector2 WeaponArms::BoxSize(int blockId) {
  return KindOf(blockId).box;
}

float WeaponArms::ThinnestSide() {
  // Starts from the full box so that ordinary blocks count as well; the hedgehog's 0.7 width then
  // brings the result from 1.0 down to 0.7.
  float thinnest = std::min(FULL_BOX.x, FULL_BOX.y);
  for (const WeaponKind& kind : WEAPON_KINDS)
    thinnest = std::min({thinnest, kind.box.x, kind.box.y});
  return thinnest;
}
