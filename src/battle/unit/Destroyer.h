// Removes battle objects a moment after lifting them far above the field, so they stop
// touching and overlapping anything at once.
#pragma once

namespace engine {
class GameObject;
}

class Destroyer {
 public:
  static constexpr float OFFSET_Y = 40.0f;
  static constexpr float ADDITIONAL_Y = 15.0f;
  static constexpr double delay = 0.2;

  static Destroyer& Instance();
  // A fresh service for a new run or battle.
  static void Reset();

  // Lifts the object to currentY (each removal 15 higher) and destroys it 0.2 s later.
  void Exec(engine::GameObject& object);
  float currentY() const { return currentY_; }

 private:
  float currentY_ = OFFSET_Y;
};
