// The sandbox's widgets: a title, a stage carousel, a volume slider, a long-press button and a
// message dialog, all in English and Japanese.
#pragma once

namespace engine {
class Scene;
}

struct SandboxUi {
  static void Build(engine::Scene& scene);
};
