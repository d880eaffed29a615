// The benchmark scene: boxes dropped in staggered rows onto a wide floor.
#pragma once

#include <string>

#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"

namespace bench {

inline constexpr float kBoxSize = 0.9f;
inline constexpr engine::Vector2 kFloorCenter{0.0f, -0.5f};
inline constexpr engine::Vector2 kFloorSize{200.0f, 1.0f};

// Where box `index` of a pile with `columns` columns starts.
inline engine::Vector2 PilePosition(int index, int columns) {
  int row = index / columns;
  int column = index % columns;
  float stagger = (row % 2) * 0.3f;
  return {(column - columns / 2) * 1.0f + stagger, 1.0f + row * 1.0f};
}

inline void BuildEnginePile(engine::Scene& scene, int count, int columns) {
  engine::GameObject& floor = scene.CreateObject("Floor");
  floor.transform().SetPosition(kFloorCenter);
  floor.AddComponent<engine::BoxCollider2D>().SetSize(kFloorSize);
  for (int i = 0; i < count; ++i) {
    engine::GameObject& box = scene.CreateObject("Box" + std::to_string(i));
    box.transform().SetPosition(PilePosition(i, columns));
    box.AddComponent<engine::BoxCollider2D>().SetSize({kBoxSize, kBoxSize});
    box.AddComponent<engine::Rigidbody2D>();
  }
}

}  // namespace bench
