// Easing curves for tweens: map linear progress t in [0, 1] to eased progress.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
};

// Eased progress for t (clamped to [0, 1]); exactly 0 at t = 0 and exactly 1 at t = 1.
// Back eases overshoot by 1.70158. Elastic eases are the exponential-decay forms
// 2^(-10t)·sin((10t − 0.75)·2π/3) + 1 (out) and their mirror (in) and split (in-out).
float Evaluate(Ease ease, float t);

}  // namespace engine
