// Triangles for a UI quad: plain, rounded, nine-sliced or partly filled (bars, radial wipes),
// turned about its centre. Positions in screen pixels (origin bottom-left, y up), texture
// coordinates from the picture's top-left corner.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/DrawList.h"

namespace engine::sdl {

struct UiVertex {
  Vector2 position;
  Vector2 uv;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<int> indices;  // three per triangle

  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// An unrotated quad that shows its whole picture (or colour) in its rect: two triangles, or one
// blit for the renderer.
bool IsPlainRect(const UiQuad& quad);

// Replaces `mesh` with the triangles of `quad`; `textureSize` is the sprite's size in pixels
// (nine-slice borders are in those pixels). Nothing for an empty rect or a fill of 0.
void BuildQuadMesh(const UiQuad& quad, Vector2 textureSize, UiMesh& mesh);

}  // namespace engine::sdl
