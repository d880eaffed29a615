/*
 * Picks the frame from the elapsed share of the run and touches the renderer only when that frame
 * changes.
 */
#include "battle/templates/SpriteFlipbook.h"

#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"

SpriteFlipbook::SpriteFlipbook(Frames frames, float seconds, bool loop)
    : frames_(std::move(frames)), seconds_(seconds), loop_(loop) {}

void SpriteFlipbook::OnEnable() {
  renderer_ = GetComponent<engine::SpriteRenderer>();
  time_ = 0.0;
  // Forces Show(0) to act on a restart, and keeps Update idle when there is no renderer or no
  // frame.
  shown_ = -1;
  if (renderer_ && !frames_.empty())
    Show(0);
}

void SpriteFlipbook::Update() {
  if (shown_ < 0 || seconds_ <= 0.0f)
    return;
  time_ += engine::Time::Get().deltaTime();
  const auto count = static_cast<double>(frames_.size());
  // With 4 frames over 0.8 s, 0.5 s gives 2.5, so frame 2; 0.9 s gives 4, which loops to 0 or ends
  // as -1.
  auto frame = static_cast<long>(std::floor(time_ / seconds_ * count));
  if (frame >= static_cast<long>(frames_.size()))
    frame = loop_ ? frame % static_cast<long>(frames_.size()) : -1;
  Show(static_cast<int>(frame));
}

void SpriteFlipbook::Show(int frame) {
  if (frame == shown_)
    return;
  shown_ = frame;
  renderer_->SetEnabled(frame >= 0);
  if (frame >= 0)
    renderer_->SetSprite(frames_[static_cast<std::size_t>(frame)]);
}
