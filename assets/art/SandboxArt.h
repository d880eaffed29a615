// Pictures of the sandbox scene, drawn in code: a wooden crate, a stone, a ball, a stone block
// and the floor. Each is sized in world units so that it covers its collider exactly.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

struct SandboxArt {
  static constexpr float PIXELS_PER_UNIT = 128.0f;

  // A square crate of boards with a dark frame and a diagonal brace, `size` units wide.
  static engine::Sprite Crate(float size);
  // A round grey stone lit from the upper left, `diameter` units across.
  static engine::Sprite Stone(float diameter);
  // A glossy red ball with a white band.
  static engine::Sprite Ball(float diameter);
  // A square block of grey bricks.
  static engine::Sprite Block(float size);
  // Grass over layered soil, `size` units.
  static engine::Sprite Floor(engine::Vector2 size);
};
