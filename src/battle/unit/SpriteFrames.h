// Pictures that follow a state: a unit's frames following its Animator, an effect's frames
// following its particle system, and a hit-point bar drawn with sprites.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sprite.h"

namespace engine {
class Animator;
class Image;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

using SpriteFrameList = std::vector<std::shared_ptr<const engine::Sprite>>;

// Shows on the object's SpriteRenderer the frame of the Animator's current clip; a clip without
// frames of its own shows the default clip's.
class ClipSpritesCtl : public engine::Component {
 public:
  std::map<std::string, SpriteFrameList, std::less<>> framesByClip;
  std::string defaultClip;

  void Awake() override;
  // After the Animator has stepped in its own LateUpdate.
  void LateUpdate() override;

 private:
  const SpriteFrameList* FramesOf(const std::string& clip) const;

  engine::Animator* animator_ = nullptr;
  engine::SpriteRenderer* renderer_ = nullptr;
};

// Runs the frames over each cycle of the object's particle system while it is alive and shows
// nothing otherwise, so an effect played again and again shows its frames every time.
class EffectSpritesCtl : public engine::Component {
 public:
  SpriteFrameList frames;

  void Awake() override;
  void LateUpdate() override;

 private:
  // The frame at `share` (0 to 1) of the way through.
  std::size_t FrameAt(float share) const;

  engine::ParticleSystem* particles_ = nullptr;
  engine::SpriteRenderer* renderer_ = nullptr;
};

// A hit-point bar in the world: stretches the object along x by the fill of its Image, which
// the UnitStatus sets.
class HealthBarSpriteCtl : public engine::Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  engine::Image* fill_ = nullptr;
};
