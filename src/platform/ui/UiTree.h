// Walks of one canvas tree with each node's rect and screen map at hand: drawing and hit testing.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/DrawList.h"

namespace engine {

class Canvas;
class GameObject;

// Appends the canvas's commands in tree order; also moves each node's Transform to its anchors.
void AppendCanvasDrawList(Canvas& canvas, UiDrawList& list);
// Moves each node's Transform to its anchors, as AppendCanvasDrawList does, without drawing.
void SyncCanvasTransforms(Canvas& canvas);
// The top-most raycast target of the canvas under `screenPoint`, or null.
GameObject* RaycastCanvas(Canvas& canvas, Vector2 screenPoint);

}  // namespace engine
