// A graphic that covers the screen by a fraction: 0 shows everything, 1 covers it all.
#pragma once

class IFade {
 public:
  virtual ~IFade() = default;
  virtual float Range() const = 0;
  virtual void SetRange(float range) = 0;
};
