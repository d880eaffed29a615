// Shows a run of pictures on its object's SpriteRenderer, evenly over `seconds` of game time:
// looping, or hiding the renderer after the last one. Restarts whenever it is enabled.
#pragma once

#include "battle/templates/BattlePictures.h"
#include "platform/core/Component.h"

namespace engine {
class SpriteRenderer;
}

class SpriteFlipbook : public engine::Component {
 public:
  SpriteFlipbook(Frames frames, float seconds, bool loop);

  void OnEnable() override;
  void Update() override;

  // The frame shown, or -1 once a run that does not loop has ended.
  int CurrentFrame() const { return shown_; }

 private:
  void Show(int frame);

  Frames frames_;
  float seconds_;
  bool loop_;
  engine::SpriteRenderer* renderer_ = nullptr;
  double time_ = 0.0;
  int shown_ = -1;
};
