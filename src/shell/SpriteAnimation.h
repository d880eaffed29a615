// Shows a loop of pictures on the object's Image, each for an equal share of the loop's time.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
struct Sprite;
class Image;
}  // namespace engine

class SpriteAnimation : public engine::Component {
 public:
  // Set by the layout, before the component wakes.
  std::vector<std::shared_ptr<engine::Sprite>> sprites;  // the frames
  bool playOnAwake = true;
  float totalTime = 1.0f;  // seconds of one loop

  float timePerSprite = 0.0f;
  float currentTime = 0.0f;
  bool active = false;  // plays while set

  // Throws std::invalid_argument when there are frames and totalTime is not positive, and
  // std::logic_error when the object has no Image.
  void Awake() override;
  void Update() override;

  // The frame shown at `currentTime`.
  std::size_t FrameIndex() const;

 private:
  engine::Image* image_ = nullptr;
};
