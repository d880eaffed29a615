/*
 * Builds canvases and child nodes as scene objects and returns references to the component the
 * caller will go on to configure.
 */
#include "platform/ui/UiNodes.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Canvas& CreateCanvas(Scene& scene, std::string name, bool scaled) {
  GameObject& object = scene.CreateObject(std::move(name));
  // The RectTransform and any scaler are added first, so they are already present when the Canvas
  // arrives.
  object.AddComponent<RectTransform>();
  if (scaled)
    object.AddComponent<CanvasScaler>();
  return object.AddComponent<Canvas>();
}

RectTransform& CreateUiNode(GameObject& parent, std::string name, float width, float height) {
  GameObject& object = parent.scene().CreateObject(std::move(name), &parent);
  auto& rt = object.AddComponent<RectTransform>();
  rt.SetSizeDelta({width, height});
  return rt;
}

}  // namespace engine
