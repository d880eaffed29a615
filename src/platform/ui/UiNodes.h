// Shorthands for building UI trees in code.
#pragma once

#include <string>

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Scene;

// A root canvas object (Canvas + RectTransform, and a CanvasScaler when `scaled`).
Canvas& CreateCanvas(Scene& scene, std::string name, bool scaled = true);
// A child node with a RectTransform of `width` × `height` centred in its parent.
RectTransform& CreateUiNode(GameObject& parent, std::string name, float width = 100.0f,
                            float height = 100.0f);

}  // namespace engine
