// Marks UI trees for layout and runs the layout of a tree: sizes bottom-up, then placement
// top-down, first horizontally, then vertically (so text can wrap at its final width).
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  // The canvas holding `rect` is laid out again before it is next drawn.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Lays out the whole tree under `root` now.
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
