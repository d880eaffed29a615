// What the UI hands the renderer each frame: quads and text runs in screen pixels, back to front.
// The UI never draws itself; the SDL platform turns these into pixels, the headless one keeps them
// for tests. Screen pixels have their origin at the bottom-left corner, y up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Sprite;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// How an image is filled: the whole rect, or a part of it (hit-point bars, radial wipes).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct UiQuad {
  Rect rect;                        // screen pixels
  float rotationDegrees = 0.0f;     // about the rect's centre
  Color color;
  std::shared_ptr<Sprite> sprite;   // null: a plain coloured rect
  bool sliced = false;              // nine-slice with `border` pixels kept at the edges
  float border = 0.0f;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1.0f;          // 0..1
  bool fillFromEnd = false;         // right to left, top to bottom, clockwise
  int fillOrigin = 0;               // Radial360: where the wipe starts, 0 bottom, 1 right, 2 top, 3 left
  float cornerRadius = 0.0f;        // rounded rect when > 0 (plain rects only)
};

struct UiText {
  Rect rect;                        // screen pixels
  std::string text;                 // UTF-8, may hold <color=..>, <b> and <size=..> tags
  float fontSize = 24.0f;           // pixels
  Color color;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  bool richText = true;
};

struct UiDrawCommand {
  enum class Kind { Quad, Text, PushClip, PopClip };
  Kind kind = Kind::Quad;
  UiQuad quad;                      // Quad
  UiText text;                      // Text
  Rect clip;                        // PushClip: draw only inside this screen rect
};

using UiDrawList = std::vector<UiDrawCommand>;

// Measures text for layout (preferred sizes, wrapping). The SDL platform measures with the real
// font; without a window an estimate from the font size serves.
class ITextMeasurer {
 public:
  virtual ~ITextMeasurer() = default;
  // Size in pixels of `text` at `fontSize`, wrapped at `wrapWidth` when it is positive.
  virtual Vector2 Measure(const std::string& text, float fontSize, bool bold, bool richText,
                          float wrapWidth) const = 0;
};

}  // namespace engine
