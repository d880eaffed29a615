// Clears a list node (a ranking, a history) before it is filled again.
#pragma once

namespace engine {
class GameObject;
}

struct TransformExtensionMethod {
  // Destroys every child of `node` at the end of the frame; the node itself stays.
  static void RemoveChildren(engine::GameObject& node);
};
