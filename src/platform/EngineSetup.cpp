#include "platform/EngineSetup.h"

#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameEvents.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Tween.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void InstallCoreSystems(Engine& engine) {
  engine.AddSystem<PhysicsWorld>();
  engine.AddSystem<Scheduler>();
  engine.AddSystem<FrameEvents>();
  engine.AddSystem<TweenManager>();
  engine.AddSystem<Assets>();
}

}  // namespace engine
