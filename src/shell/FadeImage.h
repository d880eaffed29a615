// The scene cover's graphics: a full-screen image wiped in radially by the cover range, the
// frames of the loading animation, and the default cover layout of a scene.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Sprite.h"
#include "platform/ui/Image.h"
#include "shell/IFade.h"

class Fade;

namespace engine {
class Scene;
}

class FadeImage : public engine::Image, public IFade {
 public:
  // Black, filled clockwise from the top.
  FadeImage();

  float cutoutRange = 0.0f;

  float Range() const override { return cutoutRange; }
  // Covers that fraction of the screen; at 0 or less the image is switched off, so an
  // uncovered screen draws nothing and lets the pointer through.
  void SetRange(float range) override;
};

// A ring of dots with a bright one that goes round, one frame per dot.
std::vector<std::shared_ptr<engine::Sprite>> LoadingFrames();

// A canvas above everything else holding the cover, its loading image and the Fade that
// drives both; the cover starts open and the loading image hidden.
Fade& BuildSceneCover(engine::Scene& scene);
