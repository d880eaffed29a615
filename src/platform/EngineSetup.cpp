/*
 * Registers the engine's systems, with the app set built on top of the core set.
 */
#include "platform/EngineSetup.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameEvents.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Tween.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void InstallCoreSystems(Engine& engine) {
  // The order of these calls is the running order, so moving a line changes what a frame does
  // first.
  engine.AddSystem<PhysicsWorld>();
  engine.AddSystem<Scheduler>();
  engine.AddSystem<FrameEvents>();
  engine.AddSystem<TweenManager>();
  engine.AddSystem<Assets>();
}

void InstallAppSystems(Engine& engine, std::unique_ptr<IAudioBackend> audio) {
  InstallCoreSystems(engine);
  engine.AddSystem<UiSystem>(engine);
  // Ownership of the audio backend passes to the AudioSystem.
  engine.AddSystem<AudioSystem>(std::move(audio));
}

}  // namespace engine
