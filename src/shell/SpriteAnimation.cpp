/*
 * Turns elapsed frame time into an index into the picture list. Awake has to run first: it finds
 * the Image and works out the time per picture that FrameIndex divides by.
 */
#include "shell/SpriteAnimation.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

void SpriteAnimation::Awake() {
  image_ = GetComponent<engine::Image>();
  if (!image_)
    throw std::logic_error(fmt::format("SpriteAnimation: no Image on \"{}\"", gameObject().name()));
  if (!sprites.empty() && !(totalTime > 0.0f))
    throw std::invalid_argument(
        fmt::format("SpriteAnimation: totalTime must be positive: {}", totalTime));
  timePerSprite = sprites.empty() ? 0.0f : totalTime / static_cast<float>(sprites.size());
  active = playOnAwake;
}

void SpriteAnimation::Update() {
  if (!active || sprites.empty())
    return;
  currentTime += static_cast<float>(engine::Time::Get().deltaTime());
  // Restarts at zero, so time past the loop's end is dropped, not carried over.
  if (currentTime >= totalTime)
    currentTime = 0.0f;
  image_->SetSprite(sprites[FrameIndex()]);
}

std::size_t SpriteAnimation::FrameIndex() const {
  if (sprites.empty() || timePerSprite <= 0.0f)
    return 0;
  // Four pictures over 1 s last 0.25 s each, so 0.6 s gives floor(2.4) = 2; the clamp below
  // catches rounding up to 4.
  auto index = static_cast<std::size_t>(std::floor(currentTime / timePerSprite));
  return std::min(index, sprites.size() - 1);
}
