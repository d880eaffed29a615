/*
 * Copies state computed elsewhere onto what is drawn, once per LateUpdate: the animator's frame,
 * the progress of a particle cycle or the fill of an image. Each component looks up its sources in
 * Awake and skips its work when one is missing.
 */
#include "battle/unit/SpriteFrames.h"

#include <algorithm>

#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/ui/Image.h"

void ClipSpritesCtl::Awake() {
  animator_ = GetComponent<engine::Animator>();
  renderer_ = GetComponent<engine::SpriteRenderer>();
}

const SpriteFrameList* ClipSpritesCtl::FramesOf(const std::string& clip) const {
  auto found = framesByClip.find(clip);
  // A clip listed with no frames falls back just like an unlisted one; null comes out only when
  // the default has none either.
  if (found == framesByClip.end() || found->second.empty())
    found = framesByClip.find(defaultClip);
  return found == framesByClip.end() || found->second.empty() ? nullptr : &found->second;
}

void ClipSpritesCtl::LateUpdate() {
  if (!animator_ || !renderer_ || !animator_->controller())
    return;
  const engine::AnimatorController& controller = *animator_->controller();
  const std::string& state = animator_->currentStateName();
  if (state.empty())
    return;
  const SpriteFrameList* frames = FramesOf(controller.ClipOf(controller.StateIndex(state)).name);
  if (!frames)
    return;
  // A negative frame would turn into a huge index, hence the floor at 0. Frames past the end wrap:
  // frame 6 of 4 shows index 2.
  const auto frame = static_cast<std::size_t>(std::max(animator_->currentFrame(), 0));
  renderer_->SetSprite((*frames)[frame % frames->size()]);
}

void EffectSpritesCtl::Awake() {
  particles_ = GetComponent<engine::ParticleSystem>();
  renderer_ = GetComponent<engine::SpriteRenderer>();
}

std::size_t EffectSpritesCtl::FrameAt(float share) const {
  const auto frame = static_cast<std::size_t>(share * static_cast<float>(frames.size()));
  // With 5 frames, share 0.5 gives index 2, and share 1 gives 5, cut to 4. The list must not be
  // empty, which LateUpdate checks first.
  return std::min(frame, frames.size() - 1);
}

void EffectSpritesCtl::LateUpdate() {
  if (!renderer_ || !particles_ || frames.empty())
    return;
  const float duration = particles_->settings().duration;
  // A cycle without length counts as finished and shows the last frame.
  const float share = duration > 0.0f ? particles_->time() / duration : 1.0f;
  renderer_->SetSprite(particles_->isAlive() ? frames[FrameAt(share)] : nullptr);
}

void HealthBarSpriteCtl::Awake() {
  fill_ = GetComponent<engine::Image>();
}

void HealthBarSpriteCtl::OnEnable() {
  // Applies the fill at once, so a bar just switched on does not keep its old width.
  LateUpdate();
}

void HealthBarSpriteCtl::LateUpdate() {
  if (!fill_)
    return;
  engine::Vector3 scale = transform().localScale();
  scale.x = fill_->fillAmount();
  transform().SetLocalScale(scale);
}
