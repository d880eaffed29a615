/*
 * Builds the units, their souls and their projectiles. A table gives each kind its metadata, body
 * box, attack timing and a function adding its behaviour; registration wraps each entry in a
 * builder that runs when an instance is made. BuildUnit then adds physics, status, animation and
 * pictures, and the behaviour last, because some behaviours look up parts already on the root.
 * Instances of a kind share one animator controller, and all kinds share one set of effect
 * templates.
 */
#include "battle/templates/UnitTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/art/BattleArt.h"
#include "battle/carrier/BulletMovementCtl.h"
#include "battle/templates/BattlePictures.h"
#include "battle/templates/EffectTemplates.h"
#include "battle/templates/HealthBar.h"
#include "battle/unit/CharacterMovementCtl.h"
#include "battle/unit/FlyCtl.h"
#include "battle/unit/SpriteFrames.h"
#include "battle/unit/UnitStatus.h"
#include "battle/unit/UnitVars.h"
#include "battle/unit/kinds/BlockerMovementCtl.h"
#include "battle/unit/kinds/BomberMovementCtl.h"
#include "battle/unit/kinds/CannonMovementCtl.h"
#include "battle/unit/kinds/GiantMovementCtl.h"
#include "battle/unit/kinds/HealerMovementCtl.h"
#include "battle/unit/kinds/HeraclesMovementCtl.h"
#include "battle/unit/kinds/KnightMovementCtl.h"
#include "battle/unit/kinds/NinjaMovementCtl.h"
#include "battle/unit/kinds/ShurikenMovementCtl.h"
#include "battle/unit/kinds/SoulMovementCtl.h"
#include "battle/unit/kinds/YetiMovementCtl.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/core/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "shell/TagName.h"

using engine::GameObject;
using engine::Template;

namespace {

constexpr const char* IDLE = "Idle";
constexpr const char* WALK = "Walk";
constexpr const char* WALK_BACK = "WalkBack";
constexpr const char* ATTACK = "Attack";
constexpr const char* CATCH = "Catch";
constexpr const char* HEALTH_CANVAS = "UnitHealthCanvas";
// The flying cloud draws behind its unit, while helper effects and projectiles draw in front of
// it.
constexpr int SORT_KINTOUN = -1;
constexpr int SORT_UNIT = 10;
constexpr int SORT_EFFECT = 20;

// ---- Pictures, drawn once and shared with the other battle templates.

const SpriteFrameList& PoseFrames(int unitId, UnitPose pose) {
  // The key joins unit id and pose number, such as "unit/3/1", so each pose of each kind is drawn
  // once.
  return BattlePictures::GetFrames(
      "unit/" + std::to_string(unitId) + "/" + std::to_string(static_cast<int>(pose)),
      [=] { return BattleArt::UnitFrames(unitId, pose); });
}

const SpriteFrameList& EffectFrames(EffectKind kind) {
  // The "effect/unit/" prefix keeps these entries apart from the shared effects, which are keyed
  // by address.
  return BattlePictures::GetFrames("effect/unit/" + std::to_string(static_cast<int>(kind)),
                                   [=] { return BattleArt::Effect(kind); });
}

engine::SpriteRenderer& AddRenderer(GameObject& object, Picture sprite, int sortingOrder) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
  renderer.SetSortingOrder(sortingOrder);
  return renderer;
}

// ---- Effects. One-shot blows and blasts are the battle's shared effects; a unit's own hit
// and the healer's glow are single instances played again and again, their frames following
// their particles.

struct ReplayedLook {
  EffectKind kind;
  engine::Color color;
  int count;
  float duration;
  float speed;
  bool oneShot;  // plays once where it is made, then removes itself
};

TemplatePtr ReplayedEffect(const std::string& address, const ReplayedLook& look) {
  // The look is captured by copy because callers pass a temporary that ends long before the first
  // instance is built.
  return std::make_shared<Template>(address, [look](GameObject& root) {
    engine::ParticleSystemSettings settings;
    settings.duration = look.duration;
    settings.looping = false;
    // A one-shot starts by itself where it is made; a replayed instance waits until its owner
    // plays it.
    settings.playOnAwake = look.oneShot;
    // Lifetime and speed spread from half the given value up to it: a duration of 0.3 gives 0.15
    // to 0.3 s, a speed of 2 gives 1 to 2. No particle outlives the duration by more than its own
    // length.
    settings.startLifetime = {look.duration * 0.5f, look.duration};
    settings.startSpeed = {look.speed * 0.5f, look.speed};
    settings.startSize = {0.05f, 0.12f};
    settings.startColor = look.color;
    settings.rateOverTime = 0.0f;
    settings.bursts = {{0.0f, look.count}};
    settings.shape = engine::ParticleShape::Circle;
    settings.radius = 0.1f;
    // A replayed effect must survive its end to be played again, so only a one-shot destroys
    // itself.
    settings.stopAction =
        look.oneShot ? engine::ParticleStopAction::Destroy : engine::ParticleStopAction::None;
    root.AddComponent<engine::ParticleSystem>(settings);
    // Starts without a picture; the frames come from the sprite controller added next.
    AddRenderer(root, nullptr, SORT_EFFECT);
    root.AddComponent<EffectSpritesCtl>().frames = EffectFrames(look.kind);
  });
}

// The templates the kinds choose from. The hit and the self-heal stay for replay, while the heal
// of another unit, the single hit and the explosion remove themselves after playing.
struct Effects {
  TemplatePtr hit = ReplayedEffect(
      "Effects/UnitHit", {EffectKind::HitSpark, {1.0f, 0.9f, 0.4f, 1.0f}, 8, 0.3f, 2.0f, false});
  TemplatePtr healSelf =
      ReplayedEffect("Effects/HealSelf",
                     {EffectKind::HealSparkle, {0.5f, 1.0f, 0.6f, 1.0f}, 8, 0.5f, 1.0f, false});
  TemplatePtr healOther =
      ReplayedEffect("Effects/HealOther",
                     {EffectKind::HealSparkle, {0.5f, 1.0f, 0.6f, 1.0f}, 10, 0.6f, 1.0f, true});
  TemplatePtr hitOnce = EffectTemplates::Hit();
  TemplatePtr explosion = EffectTemplates::Explosion();
};

// ---- Animations.

// Timing of a kind's attack clip: the hit frame and the end, in seconds.
struct AttackTiming {
  float length;
  float hit;
};

// Builds a kind's state machine: idle, walk and attack for all, plus a backward walk for the
// knight and a catch for the bomber. It needs the frame counts, so calling it draws the kind's
// poses if they are not cached yet.
std::shared_ptr<const engine::AnimatorController> Animations(int unitId, AttackTiming attack) {
  auto c = std::make_shared<engine::AnimatorController>();
  // The clip itself drives the blow: OnAttack fires at the hit time and OnAnimExit at the clip's
  // end. For timing {0.6, 0.3} that is 0.3 s and 0.6 s.
  std::vector<engine::AnimationEvent> events = {{"OnAttack", attack.hit},
                                                {"OnAnimExit", attack.length}};
  // The healer's extra event comes at the very start of the clip; inserting it at the front keeps
  // the events in time order.
  if (unitId == AbsUnitMeta::ID_HEALER)
    events.insert(events.begin(), engine::AnimationEvent{HealerMovementCtl::HEAL_SELF_EVENT, 0.0f});
  const auto frames = [&](UnitPose pose) {
    return static_cast<int>(PoseFrames(unitId, pose).size());
  };
  c->AddClip({IDLE, 0.8f, true, frames(UnitPose::Idle)});
  c->AddClip({WALK, 0.6f, true, frames(UnitPose::Walk)});
  c->AddClip({ATTACK, attack.length, false, frames(UnitPose::Attack), events});
  c->AddState(IDLE, IDLE);
  c->AddState(WALK, WALK);
  c->AddState(ATTACK, ATTACK);
  c->AddBool(CharacterMovementCtl::IS_MOVING);
  c->AddTrigger(CharacterMovementCtl::TRIGGER_ATTACK);
  // Starting from any state lets an attack interrupt walking as well as idling.
  c->AddTransition(
      {std::string(engine::kAnyState), ATTACK, {{CharacterMovementCtl::TRIGGER_ATTACK}}});
  // The condition list is empty, so the way back to idle waits for no parameter and nothing has to
  // be reset after an attack.
  c->AddTransition({ATTACK, IDLE, {}, true, 1.0f});
  c->AddTransition({IDLE, WALK, {{CharacterMovementCtl::IS_MOVING, true}}});
  c->AddTransition({WALK, IDLE, {{CharacterMovementCtl::IS_MOVING, false}}});
  if (unitId == AbsUnitMeta::ID_KNIGHT) {
    // The backward walk is a state of its own playing the ordinary walk clip, so it needs no
    // frames or clip of its own.
    c->AddState(WALK_BACK, WALK);
    c->AddBool(KnightMovementCtl::ANIM_MOVE_BACK);
    c->AddTransition({IDLE, WALK_BACK, {{KnightMovementCtl::ANIM_MOVE_BACK, true}}});
    c->AddTransition({WALK_BACK, IDLE, {{KnightMovementCtl::ANIM_MOVE_BACK, false}}});
  }
  if (unitId == AbsUnitMeta::ID_BOMBER) {
    // The catch loops the attack pose's frames in 0.3 s. Its state is entered from anywhere while
    // the flag is true and left for idle once it is false.
    c->AddClip({CATCH, 0.3f, true, frames(UnitPose::Attack)});
    c->AddState(CATCH, CATCH);
    c->AddBool(BomberMovementCtl::ANIM_CATCH);
    c->AddTransition(
        {std::string(engine::kAnyState), CATCH, {{BomberMovementCtl::ANIM_CATCH, true}}});
    c->AddTransition({CATCH, IDLE, {{BomberMovementCtl::ANIM_CATCH, false}}});
  }
  c->SetDefaultState(IDLE);
  return c;
}

// ---- Units.

struct KindLook {
  // Makes the kind's metadata, from which registration reads the id and the address.
  std::unique_ptr<AbsUnitMeta> (*newMeta)();
  engine::Vector2 body;  // the body box, feet at the pivot
  AttackTiming attack;
  // Adds the kind's behaviour to the unit's root.
  std::function<CharacterMovementCtl&(GameObject&, const Effects&)> addBehaviour;
};

template <class Meta>
std::unique_ptr<AbsUnitMeta> NewMeta() {
  return std::make_unique<Meta>();
}

// For behaviours with an attackEffectPrefab: adds the controller and gives it the replayable hit
// effect. Ctl must derive from CharacterMovementCtl.
template <class Ctl>
CharacterMovementCtl& WithHitEffect(GameObject& root, const Effects& effects) {
  auto& ctl = root.AddComponent<Ctl>();
  ctl.attackEffectPrefab = effects.hit;
  return ctl;
}

// For behaviours that need no effect from the shared set; the parameter stays so the signature
// fits the table.
template <class Ctl>
CharacterMovementCtl& Plain(GameObject& root, const Effects&) {
  return root.AddComponent<Ctl>();
}

CharacterMovementCtl& Bomber(GameObject& root, const Effects& effects) {
  auto& ctl = root.AddComponent<BomberMovementCtl>();
  ctl.explosionEffectPrefab = effects.explosion;
  return ctl;
}

CharacterMovementCtl& Healer(GameObject& root, const Effects& effects) {
  // The tag is set on the root, so a healer can be told apart without looking at its components.
  root.SetTag(TagName::Healer);
  auto& ctl = root.AddComponent<HealerMovementCtl>();
  ctl.healEffectPrefabForSelf = effects.healSelf;
  ctl.healEffectPrefabForOther = effects.healOther;
  return ctl;
}

CharacterMovementCtl& Knight(GameObject& root, const Effects& effects) {
  auto& ctl = root.AddComponent<KnightMovementCtl>();
  ctl.attackEffectPrefab = effects.hit;
  // Figures face negative x at scale 1: the lance's tip is on that side.
  GameObject& tip = root.scene().CreateObject("AttackEffectPos", &root);
  // The tip is a child of the root, so it follows when the figure is mirrored by its scale.
  tip.transform().SetLocalPosition({-0.75f, 0.5f, 0.0f});
  ctl.attackEffectPosTfm = &tip.transform();
  return ctl;
}

CharacterMovementCtl& Ninja(GameObject& root, const Effects&) {
  auto& ctl = root.AddComponent<NinjaMovementCtl>();
  // Reads the renderer from the root, so this must run after BuildUnit has added it; earlier the
  // list would hold a null pointer.
  ctl.srLists = {root.GetComponent<engine::SpriteRenderer>()};
  return ctl;
}

// One row per kind: metadata, body width and height, clip length and hit time, behaviour. The hit
// time must lie within the length, as the yeti's 0.8 in 1.1 does, or the blow would fall outside
// its clip.
std::vector<KindLook> KindLooks() {
  std::vector<KindLook> kinds;
  kinds.push_back(
      {NewMeta<BarbarianMeta>, {0.4f, 0.8f}, {0.6f, 0.3f}, WithHitEffect<CharacterMovementCtl>});
  kinds.push_back({NewMeta<CannonMeta>, {0.4f, 0.8f}, {0.8f, 0.4f}, Plain<CannonMovementCtl>});
  kinds.push_back(
      {NewMeta<GiantMeta>, {0.6f, 1.2f}, {0.9f, 0.5f}, WithHitEffect<GiantMovementCtl>});
  kinds.push_back({NewMeta<HealerMeta>, {0.4f, 0.8f}, {0.8f, 0.4f}, Healer});
  kinds.push_back({NewMeta<BlockerMeta>, {0.45f, 0.85f}, {0.6f, 0.3f}, Plain<BlockerMovementCtl>});
  kinds.push_back({NewMeta<KnightMeta>, {0.45f, 0.9f}, {0.6f, 0.3f}, Knight});
  kinds.push_back({NewMeta<YetiMeta>, {0.55f, 1.1f}, {1.1f, 0.8f}, Plain<YetiMovementCtl>});
  kinds.push_back(
      {NewMeta<HeraclesMeta>, {0.5f, 0.95f}, {0.7f, 0.35f}, WithHitEffect<HeraclesMovementCtl>});
  kinds.push_back({NewMeta<NinjaMeta>, {0.35f, 0.7f}, {0.6f, 0.3f}, Ninja});
  kinds.push_back(
      {NewMeta<GoblinMeta>, {0.35f, 0.65f}, {0.5f, 0.25f}, WithHitEffect<CharacterMovementCtl>});
  kinds.push_back({NewMeta<BomberMeta>, {0.4f, 0.75f}, {0.6f, 0.3f}, Bomber});
  return kinds;
}

// The hit-point bar above the head, under the one child a unit's picture-only figure leaves out.
GameObject& AddHealthBar(GameObject& root, float height) {
  GameObject& canvas = root.scene().CreateObject(HEALTH_CANVAS, &root);
  // The canvas carries no status, so HealthBar::Add links nothing here. The frame is returned
  // instead, found by the child name that function gives it.
  HealthBar::Add(canvas, height);
  return canvas.Child("ImgHealthFrame");
}

// The cloud a flying unit stands on, using the same cached picture as the carrier. It starts
// hidden.
void AddKintoun(GameObject& root) {
  GameObject& cloud = root.scene().CreateObject(CharacterMovementCtl::KINTOUN, &root);
  cloud.transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
  AddRenderer(
      cloud,
      BattlePictures::Get("carrier/cloud", [] { return BattleArt::Carrier(CarrierKind::Cloud); }),
      SORT_KINTOUN);
  cloud.SetActive(false);
}

// Adds the parts in a fixed order: body and collider, status with its bar, animation and pictures,
// then flight and the kind's behaviour. The animations are passed in ready-made, since they are
// shared by the kind's instances.
void BuildUnit(GameObject& root, const KindLook& kind, int unitId,
               const std::shared_ptr<const engine::AnimatorController>& animations,
               const Effects& effects) {
  auto& rb = root.AddComponent<engine::Rigidbody2D>();
  rb.SetMass(1.0f);
  rb.SetFreezeRotation(true);
  auto& body = root.AddComponent<engine::BoxCollider2D>();
  body.SetSize(kind.body);
  // Half the height as offset puts the feet at the pivot: a box 0.8 high spans 0 to 0.8.
  body.SetOffset({0.0f, kind.body.y / 2.0f});
  auto& status = root.AddComponent<UnitStatus>();
  // The bar sits at the top of the body box, so a taller kind carries it higher without further
  // settings.
  status.imgHealthFrame = &AddHealthBar(root, kind.body.y);
  root.AddComponent<UnitVars>();
  root.AddComponent<engine::Animator>(animations);
  // Shows the first idle frame from the start; every kind needs at least one idle picture.
  AddRenderer(root, PoseFrames(unitId, UnitPose::Idle).front(), SORT_UNIT);
  auto& sprites = root.AddComponent<ClipSpritesCtl>();
  // Keys are clip names and must match those in Animations. The catch entry is there for every
  // kind, though only the bomber has such a clip, and reuses the attack frames.
  sprites.framesByClip = {{IDLE, PoseFrames(unitId, UnitPose::Idle)},
                          {WALK, PoseFrames(unitId, UnitPose::Walk)},
                          {ATTACK, PoseFrames(unitId, UnitPose::Attack)},
                          {CATCH, PoseFrames(unitId, UnitPose::Attack)}};
  sprites.defaultClip = IDLE;
  // Flight is present on every unit but starts switched off.
  root.AddComponent<FlyCtl>().SetEnabled(false);
  AddKintoun(root);
  // Stays last: the ninja's behaviour looks up the renderer added above.
  kind.addBehaviour(root, effects);
}

// ---- Helpers of the kinds.

// A faint trail, looping for as long as the soul lives; its frames follow the trail's cycle.
void BuildSoul(GameObject& root) {
  engine::ParticleSystemSettings trail;
  trail.duration = 0.6f;
  trail.looping = true;
  trail.startLifetime = {0.3f, 0.5f};
  trail.startSpeed = {0.1f, 0.3f};
  trail.startSize = {0.03f, 0.06f};
  trail.startColor = {0.85f, 0.9f, 1.0f, 0.6f};
  // A steady 12 particles a second living 0.3 to 0.5 s keeps about five in view, 12 * 0.4 = 4.8.
  trail.rateOverTime = 12.0f;
  trail.shape = engine::ParticleShape::Circle;
  trail.radius = 0.15f;
  root.AddComponent<engine::ParticleSystem>(trail);
  // The slight transparency applies to whichever frame the sprite controller shows.
  AddRenderer(root, nullptr, SORT_EFFECT).SetColor({1.0f, 1.0f, 1.0f, 0.85f});
  root.AddComponent<EffectSpritesCtl>().frames = EffectFrames(EffectKind::Soul);
  root.AddComponent<SoulMovementCtl>();
}

// A projectile that moves itself and feels contacts through a trigger: a dynamic body without
// gravity, since kinematic bodies get no contacts with still colliders.
void AddProjectileBody(GameObject& root, ProjectileKind kind, const std::string& key) {
  auto& rb = root.AddComponent<engine::Rigidbody2D>();
  // Without this the body would fall, as it is dynamic and not kinematic.
  rb.SetGravityScale(0.0f);
  rb.SetMass(0.1f);
  auto& trigger = root.AddComponent<engine::CircleCollider2D>();
  trigger.SetRadius(0.12f);
  // As a trigger the circle reports contacts without pushing what it touches.
  trigger.SetIsTrigger(true);
  AddRenderer(root, BattlePictures::Get(key, [=] { return BattleArt::Projectile(kind); }),
              SORT_EFFECT);
}

void BuildShuriken(GameObject& root, const Effects& effects) {
  AddProjectileBody(root, ProjectileKind::Shuriken, "projectile/shuriken");
  // Uses the one-shot hit that removes itself, not the replayable one that units keep.
  root.AddComponent<ShurikenMovementCtl>().attackEffectPrefab = effects.hitOnce;
}

void BuildCannonBall(GameObject& root, const Effects& effects) {
  AddProjectileBody(root, ProjectileKind::CannonBall, "projectile/cannon_ball");
  root.AddComponent<BulletMovementCtl>().explosionEffectPrefab = effects.explosion;
}

// Leaves an address that is already taken as it is, so a second registration changes nothing.
void RegisterOnce(engine::Assets& assets, const std::string& address,
                  engine::TemplateBuilder build) {
  if (!assets.IsRegistered(address))
    assets.RegisterTemplate(address, std::move(build));
}

}  // namespace

void RegisterUnitTemplates(engine::Assets& assets) {
  // The builders share ownership of this set, so it lives as long as any of them does.
  const auto effects = std::make_shared<const Effects>();
  for (KindLook& kind : KindLooks()) {
    const std::unique_ptr<AbsUnitMeta> meta = kind.newMeta();
    const int unitId = meta->ID();
    // Builders are copyable functions, so the look moves into a shared object that every copy
    // points to.
    auto look = std::make_shared<const KindLook>(std::move(kind));
    // Drawn and built at the first instance, so registering costs nothing.
    auto animations = std::make_shared<std::shared_ptr<const engine::AnimatorController>>();
    RegisterOnce(assets, meta->PrefabPath(), [look, unitId, animations, effects](GameObject& root) {
      // The outer pointer is a slot common to all copies of this builder. The first instance fills
      // it, and later ones reuse the controller.
      if (!*animations)
        *animations = Animations(unitId, look->attack);
      BuildUnit(root, *look, unitId, *animations, *effects);
    });
  }
  // Souls have one registration, at the address the barbarian's metadata gives.
  RegisterOnce(assets, BarbarianMeta().SoulPrefabPath(), BuildSoul);
  RegisterOnce(assets, NinjaMovementCtl::SHURIKEN_PREFAB,
               [effects](GameObject& root) { BuildShuriken(root, *effects); });
  RegisterOnce(assets, CannonMovementCtl::BULLET_PREFAB,
               [effects](GameObject& root) { BuildCannonBall(root, *effects); });
}
