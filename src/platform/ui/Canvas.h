// The root of a UI tree (a screen-space overlay), its scaler and groups that fade or lock parts
// of it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

struct Screen;

// Screen-space overlay canvas. Its rect is the screen size divided by the scale factor; canvases
// with a higher sortingOrder are drawn later and hit first. Needs a RectTransform (added on Awake).
class Canvas : public Component {
 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Canvas units to screen pixels, from the CanvasScaler on this object (1 without one).
  float scaleFactor() const;
  // The canvas rect in its own units, centred on the screen centre (pivot 0.5, 0.5).
  Rect canvasRect() const;
  // False for a canvas nested in another canvas (it is drawn as part of its root).
  bool isRootCanvas() const;

  bool layoutDirty() const { return layoutDirty_; }
  void MarkLayoutDirty() { layoutDirty_ = true; }
  void ClearLayoutDirty() { layoutDirty_ = false; }

  // Every enabled canvas, in the order they were enabled.
  static const std::vector<Canvas*>& enabledCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingOrder_ = 0;
  bool layoutDirty_ = true;
};

// Scales a canvas with the screen (Unity's CanvasScaler).
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  float constantScaleFactor = 1.0f;         // ConstantPixelSize
  Vector2 referenceResolution{1920, 1080};  // ScaleWithScreenSize
  float matchWidthOrHeight = 0.0f;          // 0: match the width, 1: the height; log2 blend

  float ScaleFactorFor(float screenWidth, float screenHeight) const;
};

// Fades and locks a subtree: alpha multiplies the graphics' colour, interactable=false disables
// its selectables, blocksRaycasts=false lets the pointer through.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined state of the enabled groups on `object` and above it.
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject& object);
  // `parent` combined with this object's own groups.
  static Effect Combine(Effect parent, const GameObject& object);
};

}  // namespace engine
