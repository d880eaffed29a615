// The battle's effects: a burst of particles, most with the drawn frames of the effect running
// over the burst. Each removes itself once its particles are gone; the lock-on marker bursts
// again and again until its rocket removes it.
#pragma once

#include <memory>

namespace engine {
class Assets;
class GameObject;
class Template;
}  // namespace engine

using TemplatePtr = std::shared_ptr<const engine::Template>;

struct EffectTemplates {
  static constexpr const char* HIT = "Prefabs/Effects/Hit";
  static constexpr const char* EXPLOSION = "Prefabs/Effects/Explosion";
  static constexpr const char* MUD_SPLASH = "Prefabs/Effects/MudSplash";
  static constexpr const char* LOCK_ON = "Prefabs/Effects/LockOn";

  // A blow that leaves its target standing: sparks.
  static TemplatePtr Hit();
  static TemplatePtr Explosion();
  static TemplatePtr MudSplash();
  static TemplatePtr LockOn();
  // A crystal or weapon piece breaking (the block destruction address).
  static TemplatePtr BlockDestruction();
  // Builds the breaking of a piece of `blockId` on `root`: its material's rubble and colours for
  // an ordinary block, the block destruction look for any other id.
  static void BuildDebris(engine::GameObject& root, int blockId);

  // Every effect under its address.
  static void Register(engine::Assets& assets);
};
