/*
 * Builds the templates of what the weapons throw and leave behind. Each public function keeps its
 * template in a local static, so the first call makes it and later calls hand back the same one. A
 * builder puts the picture, the trigger if there is one and the movement component on a new root,
 * then sets the effects to show on a hit. No builder calls Init on the movement component, which
 * does nothing until its weapon does so.
 */
#include "fortress/templates/WeaponProjectiles.h"

#include <string>

#include "assets/art/BattleArt.h"
#include "battle/templates/BattlePictures.h"
#include "fortress/weapons/BowgunArrowWeaponMovementCtl.h"
#include "fortress/weapons/CannonBulletWeaponMovementCtl.h"
#include "fortress/weapons/IronBallWeaponMovementCtl.h"
#include "fortress/weapons/MudBallWeaponMovementCtl.h"
#include "fortress/weapons/PoisonGasWeaponMovementCtl.h"
#include "fortress/weapons/RocketWeaponMovementCtl.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr int PROJECTILE_SORTING_ORDER = 12;
constexpr int GAS_SORTING_ORDER = 14;

// A projectile's picture and the radius of the trigger it touches its target with (none for 0).
struct ProjectileLook {
  const char* key;
  ProjectileKind kind;
  float radius;
};

const ProjectileLook ARROW{"arrow", ProjectileKind::Arrow, 0.1f};
const ProjectileLook CANNON_BALL{"cannon_ball", ProjectileKind::CannonBall, 0.15f};
const ProjectileLook MUD_BALL{"mud_ball", ProjectileKind::MudBall, 0.15f};
// Radius 0 leaves the rocket without a body or trigger: it goes off by its distance to a fixed
// point, not by touch.
const ProjectileLook ROCKET{"rocket", ProjectileKind::Rocket, 0.0f};
const ProjectileLook IRON_BALL{"iron_ball", ProjectileKind::IronBall, 0.34f};

void AddBody(engine::GameObject& root, const ProjectileLook& look) {
  const ProjectileKind kind = look.kind;
  root
      .AddComponent<engine::SpriteRenderer>(BattlePictures::Get(
          std::string("projectile/") + look.key, [kind] { return BattleArt::Projectile(kind); }))
      .SetSortingOrder(PROJECTILE_SORTING_ORDER);
  // The picture is already on the root here, so a look without a radius is still drawn but can
  // touch nothing.
  if (look.radius <= 0.0f)
    return;
  // Moved by its own code: no gravity, and a trigger so it pushes nothing.
  root.AddComponent<engine::Rigidbody2D>().SetGravityScale(0.0f);
  auto& trigger = root.AddComponent<engine::CircleCollider2D>();
  trigger.SetRadius(look.radius);
  trigger.SetIsTrigger(true);
}

// Flight must have a hitEffectPrefab member. The new component is returned so that a builder can
// set what only its kind has, as Rocket does with its marker.
template <class Flight>
Flight& AddFlight(engine::GameObject& root, const ProjectileLook& look, TemplatePtr hitEffect) {
  AddBody(root, look);
  auto& flight = root.AddComponent<Flight>();
  flight.hitEffectPrefab = std::move(hitEffect);
  return flight;
}

// Bubbles rising from the cloud for as long as it lasts.
engine::ParticleSystemSettings Bubbles() {
  engine::ParticleSystemSettings s;
  s.duration = 1.0f;
  // One cycle lasts a second and the cloud stays for 25, so without looping the bubbles would stop
  // early.
  s.looping = true;
  s.rateOverTime = 6.0f;
  s.startLifetime = {1.0f, 1.6f};
  s.startSpeed = {0.2f, 0.5f};
  s.startSize = {0.08f, 0.14f};
  s.startColor = {0.55f, 0.85f, 0.3f, 0.7f};
  s.shape = engine::ParticleShape::Cone;
  s.radius = 0.4f;
  s.coneAngle = 15.0f;
  return s;
}

// The cloud needs no collider, since it finds enemies with its own box query on each attack.
void BuildGas(engine::GameObject& root) {
  root.AddComponent<engine::SpriteRenderer>(BattlePictures::Get("gas", BattleArt::Gas))
      .SetSortingOrder(GAS_SORTING_ORDER);
  root.AddComponent<engine::ParticleSystem>(Bubbles());
  root.AddComponent<PoisonGasWeaponMovementCtl>();
}

TemplatePtr Make(const char* address, engine::TemplateBuilder build) {
  return std::make_shared<const engine::Template>(address, std::move(build));
}

}  // namespace

TemplatePtr WeaponProjectiles::Arrow() {
  static const TemplatePtr made = Make("Weapons/Arrow", [](engine::GameObject& root) {
    AddFlight<BowgunArrowWeaponMovementCtl>(root, ARROW, EffectTemplates::Hit());
  });
  return made;
}

TemplatePtr WeaponProjectiles::CannonBall() {
  static const TemplatePtr made = Make("Weapons/CannonBall", [](engine::GameObject& root) {
    AddFlight<CannonBulletWeaponMovementCtl>(root, CANNON_BALL, EffectTemplates::Explosion());
  });
  return made;
}

TemplatePtr WeaponProjectiles::MudBall() {
  static const TemplatePtr made = Make("Weapons/MudBall", [](engine::GameObject& root) {
    AddFlight<MudBallWeaponMovementCtl>(root, MUD_BALL, EffectTemplates::MudSplash());
  });
  return made;
}

// The marker is set on the returned component because only the rocket aims at a fixed point and
// shows where it will land.
TemplatePtr WeaponProjectiles::Rocket() {
  static const TemplatePtr made = Make("Weapons/Rocket", [](engine::GameObject& root) {
    AddFlight<RocketWeaponMovementCtl>(root, ROCKET, EffectTemplates::Explosion())
        .lockOnMarkerPrefab = EffectTemplates::LockOn();
  });
  return made;
}

TemplatePtr WeaponProjectiles::IronBall() {
  static const TemplatePtr made = Make("Weapons/IronBall", [](engine::GameObject& root) {
    AddFlight<IronBallWeaponMovementCtl>(root, IRON_BALL, EffectTemplates::Hit());
  });
  return made;
}

TemplatePtr WeaponProjectiles::Gas() {
  static const TemplatePtr made = Make("Weapons/Gas", BuildGas);
  return made;
}
