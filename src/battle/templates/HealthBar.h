// The hit-point bar in the world above a piece or a crystal: a dark frame with a green fill that
// the object's UnitStatus fills and shows for a while after each blow or inspection.
#pragma once

namespace engine {
class GameObject;
}

struct HealthBar {
  // Adds the bar `top` above the object's position and hands it to its UnitStatus.
  static void Add(engine::GameObject& root, float top);
};
