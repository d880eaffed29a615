/*
 * Parks objects awaiting removal at rising heights, which one shared instance keeps count of.
 */
#include "battle/unit/Destroyer.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {
std::unique_ptr<Destroyer>& Slot() {
  static std::unique_ptr<Destroyer> instance = std::make_unique<Destroyer>();
  return instance;
}
}  // namespace

Destroyer& Destroyer::Instance() {
  return *Slot();
}

void Destroyer::Reset() {
  // References obtained from Instance() earlier dangle after this.
  Slot() = std::make_unique<Destroyer>();
}

void Destroyer::Exec(engine::GameObject& object) {
  engine::Vector3 position = object.transform().position();
  position.y = currentY_;
  object.transform().SetPosition(position);
  object.scene().Destroy(object, delay);
  // Three removals in a row go to 40, 55 and 70, so parked objects stay apart.
  currentY_ += ADDITIONAL_Y;
}
