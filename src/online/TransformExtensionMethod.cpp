/*
 * Empties a scene node by passing a snapshot of its children, one by one, to the scene's Destroy.
 */
#include "online/TransformExtensionMethod.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void TransformExtensionMethod::RemoveChildren(engine::GameObject& node) {
  // A copy: destroying may change the list.
  std::vector<engine::GameObject*> children = node.children();
  for (engine::GameObject* child : children)
    node.scene().Destroy(*child);
}
