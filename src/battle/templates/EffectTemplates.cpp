/*
 * Turns a small table of looks into effect objects: optional drawn frames plus one burst of
 * particles. The same looks serve two routes, the templates handed out directly by the accessor
 * functions and those registered under an address, and both end in BuildLook. Block debris is
 * built straight onto a given object, reusing the destruction look's burst with another colour.
 * Pictures are drawn when the first object is built, not when a template is made or registered.
 */
#include "battle/templates/EffectTemplates.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/art/BattleArt.h"
#include "battle/templates/BattlePictures.h"
#include "battle/templates/TemplateRegistry.h"
#include "battle/unit/SpriteFrames.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteRenderer.h"
#include "shell/PathConst.h"

namespace {

// Effects draw above the pieces and units.
constexpr int EFFECT_SORTING_ORDER = 20;

struct Burst {
  int count = 0;
  engine::Color color;
  engine::FloatRange speed;
  engine::FloatRange lifetime;
  engine::FloatRange size;
  float gravity = 0.0f;
};

struct EffectLook {
  const char* address;
  // Without a value the effect is particles alone and its object gets no sprite renderer, as with
  // the mud splash.
  std::optional<EffectKind> frames;
  float seconds;  // of one cycle of the burst and its frames
  Burst burst;
  // A looping effect bursts every cycle and stays until its owner removes it.
  bool looping = false;
};

const EffectLook HIT_LOOK{
    EffectTemplates::HIT,
    EffectKind::HitSpark,
    0.2f,
    {8, {1.0f, 0.92f, 0.55f, 1.0f}, {1.5f, 3.0f}, {0.15f, 0.3f}, {0.05f, 0.09f}, 0.0f}};
const EffectLook EXPLOSION_LOOK{
    EffectTemplates::EXPLOSION,
    EffectKind::Explosion,
    0.45f,
    {14, {1.0f, 0.55f, 0.15f, 1.0f}, {1.0f, 3.0f}, {0.3f, 0.6f}, {0.08f, 0.16f}, 0.2f}};
const EffectLook MUD_SPLASH_LOOK{
    EffectTemplates::MUD_SPLASH,
    std::nullopt,
    0.3f,
    {12, {0.42f, 0.29f, 0.17f, 1.0f}, {1.5f, 3.0f}, {0.3f, 0.5f}, {0.08f, 0.14f}, 1.0f}};
// The only looping look: two particles every half second, with no self-removal.
const EffectLook LOCK_ON_LOOK{
    EffectTemplates::LOCK_ON,
    EffectKind::LockOn,
    0.5f,
    {2, {1.0f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.4f}, {0.3f, 0.45f}, {0.05f, 0.08f}, 0.0f},
    true};
const EffectLook DESTRUCTION_LOOK{
    PathConst::BLOCK_DESTRUCTION_EFFECT_PREFAB,
    EffectKind::Debris,
    0.4f,
    {16, {0.6f, 0.58f, 0.55f, 1.0f}, {1.0f, 3.5f}, {0.35f, 0.7f}, {0.08f, 0.16f}, 1.0f}};

engine::ParticleSystemSettings BurstSettings(const Burst& burst, float seconds, bool looping) {
  engine::ParticleSystemSettings s;
  // The floor keeps the cycle from being zero or negative, whatever a look gives.
  s.duration = std::max(seconds, 0.05f);
  s.looping = looping;
  // No steady emission: every particle comes from the single burst at time 0 of the cycle.
  s.rateOverTime = 0.0f;
  s.bursts = {{0.0f, burst.count}};
  s.startLifetime = burst.lifetime;
  s.startSpeed = burst.speed;
  s.startSize = burst.size;
  s.startColor = burst.color;
  s.gravityModifier = burst.gravity;
  s.shape = engine::ParticleShape::Circle;
  s.radius = 0.1f;
  // This stop action is what removes a one-shot effect. A looping one gets None because its owner
  // decides when it goes.
  s.stopAction = looping ? engine::ParticleStopAction::None : engine::ParticleStopAction::Destroy;
  return s;
}

// The frames run over each cycle of the burst.
void AddFrames(engine::GameObject& root, const Frames& frames) {
  root.AddComponent<engine::SpriteRenderer>().SetSortingOrder(EFFECT_SORTING_ORDER);
  root.AddComponent<EffectSpritesCtl>().frames = frames;
}

void AddBurst(engine::GameObject& root, const Burst& burst, float seconds, bool looping) {
  // A count of zero adds no particle system, and with it no stop action to remove the object.
  if (burst.count > 0)
    root.AddComponent<engine::ParticleSystem>(BurstSettings(burst, seconds, looping));
}

void BuildLook(engine::GameObject& root, const EffectLook& look) {
  if (look.frames) {
    const EffectKind kind = *look.frames;
    // The address is part of the key, so each look has its own cached frames, apart from the unit
    // effects' keys.
    AddFrames(root, BattlePictures::GetFrames(std::string("effect/") + look.address,
                                              [kind] { return BattleArt::Effect(kind); }));
  }
  AddBurst(root, look.burst, look.seconds, look.looping);
}

// Makes each look's template on first request and returns that same one afterwards, keyed by
// address. Two looks with the same address would therefore share the first one's template.
TemplatePtr Shared(const EffectLook& look) {
  static std::map<std::string, TemplatePtr> templates;
  auto found = templates.find(look.address);
  if (found == templates.end()) {
    // The builder keeps a pointer, not a copy, so a look passed here must live as long as its
    // template. The file's constants do.
    const EffectLook* kept = &look;
    auto made = std::make_shared<const engine::Template>(
        look.address, [kept](engine::GameObject& root) { BuildLook(root, *kept); });
    found = templates.emplace(look.address, std::move(made)).first;
  }
  return found->second;
}

bool IsOrdinaryBlock(int blockId) {
  const std::vector<int> ids = BattleArt::BlockIds();
  return std::find(ids.begin(), ids.end(), blockId) != ids.end();
}

}  // namespace

TemplatePtr EffectTemplates::Hit() {
  return Shared(HIT_LOOK);
}
TemplatePtr EffectTemplates::Explosion() {
  return Shared(EXPLOSION_LOOK);
}
TemplatePtr EffectTemplates::MudSplash() {
  return Shared(MUD_SPLASH_LOOK);
}
TemplatePtr EffectTemplates::LockOn() {
  return Shared(LOCK_ON_LOOK);
}
TemplatePtr EffectTemplates::BlockDestruction() {
  return Shared(DESTRUCTION_LOOK);
}

void EffectTemplates::BuildDebris(engine::GameObject& root, int blockId) {
  // Ids outside the ordinary block list have no rubble of their own here, so they take the whole
  // destruction look, frames and colour included.
  if (!IsOrdinaryBlock(blockId)) {
    BuildLook(root, DESTRUCTION_LOOK);
    return;
  }
  const std::string key = "debris/" + std::to_string(blockId);
  AddFrames(root,
            BattlePictures::GetFrames(key, [blockId] { return BattleArt::BlockDebris(blockId); }));
  // Works on a copy, so count 16, the speeds and the gravity stay those of the destruction look
  // and only the colour changes for this piece.
  Burst burst = DESTRUCTION_LOOK.burst;
  // Particles take the mean colour of the block's own picture, fetched under "block/" plus the id.
  // For id 7 the two keys are "debris/7" and "block/7".
  burst.color = BattlePictures::MeanColor(*BattlePictures::Get(
      "block/" + std::to_string(blockId), [blockId] { return BattleArt::Block(blockId); }));
  AddBurst(root, burst, DESTRUCTION_LOOK.seconds, false);
}

void EffectTemplates::Register(engine::Assets& assets) {
  for (const EffectLook* look :
       {&HIT_LOOK, &EXPLOSION_LOOK, &MUD_SPLASH_LOOK, &LOCK_ON_LOOK, &DESTRUCTION_LOOK})
    AddTemplateOnce(assets, look->address,
                    [look](engine::GameObject& root) { BuildLook(root, *look); });
}
