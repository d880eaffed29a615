// Templates and pictures of the fortress pieces: the generic block shared by every material, a
// template per weapon kind, and each kind's pictures on the field and in the editor.
#pragma once

#include "platform/core/Math.h"

namespace engine {
class Assets;
class GameObject;
}  // namespace engine

// Every piece is a box on the field's physics that falls when what holds it up breaks.
struct PieceTemplate {
  static constexpr float MASS = 10.0f;

  // The parts every piece carries; a weapon piece adds its weapon after.
  static void Build(engine::GameObject& root, bool weapon, engine::Vector2 box);
};

void RegisterFortressTemplates(engine::Assets& assets);
