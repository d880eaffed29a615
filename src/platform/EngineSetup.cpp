#include "platform/EngineSetup.h"

#include "platform/core/Engine.h"
#include "platform/core/FrameEvents.h"
#include "platform/core/Tween.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void InstallCoreSystems(Engine& engine) {
  engine.AddSystem<PhysicsWorld>();
  engine.AddSystem<FrameEvents>();
  engine.AddSystem<TweenManager>();
}

}  // namespace engine
