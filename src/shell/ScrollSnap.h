// A carousel: a scroll view whose items snap to the centre of the view. The centred item is
// drawn at Scale and the others shrink and darken with their distance from the centre.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/ScrollRect.h"

namespace engine {
class CanvasScaler;
class GameObject;
class Image;
struct Sprite;
}  // namespace engine

class ScrollSnap : public engine::ScrollRect {
 public:
  // Builds one item's overlay under `item` and returns its image.
  using OverlayTemplate = std::function<engine::Image&(engine::GameObject& item)>;
  // A node stretched over the item with an image the pointer goes through.
  static engine::Image& DefaultOverlay(engine::GameObject& item);

  int horizontalPages = 0;  // both: the item count
  int verticalPages = 0;
  bool isAutoInitialize = true;               // Init when started
  engine::RectTransform* scrollBG = nullptr;  // stretched to the screen width, if set
  float smooth = 15.0f;                       // how fast the view glides to its target
  float grip = 150.0f;               // below this speed a released view stops coasting and snaps
  engine::Vector2 targetPosition{};  // normalized
  bool isDrag = false;
  bool isBeingInertia = false;
  std::vector<engine::RectTransform*> items;  // the active children of the content
  std::vector<engine::Image*> disabledImgs;   // one overlay per item
  float Scale = 1.8f;                         // of the centred item
  float centerX = 0.0f;                       // the view's x on the screen
  float nextItemMaxDistance = 0.0f;           // beyond it an item is fully small and dark
  engine::Color DisabledColor{0.0f, 0.0f, 0.0f, 0.5f};
  std::shared_ptr<engine::Sprite> disabledSprite;
  OverlayTemplate overlayTemplate = DefaultOverlay;
  engine::CanvasScaler* canvasScaler = nullptr;  // null: the root canvas's scaler
  engine::Vector2 ItemPivot{0.5f, 0.5f};
  engine::RectTransform* rt = nullptr;  // the view's rectangle
  // Called with the new index while Index still returns the old one.
  std::function<void(int)> OnIndexChanged;

  float AdditionalScale() const { return Scale - 1.0f; }
  int Index() const { return index_; }
  // Throws std::out_of_range for a negative index.
  void SetIndex(int index);

  // Measures the view and lays the items out anew. Throws std::invalid_argument with
  // "ScaleWidth <= 0 not allowed" when Scale is below 1.
  void Init();
  // Resizes the items, rebuilds their overlays and jumps to the current index.
  void ResetItems();
  // The normalized position that centres item `index`; on an axis without pages, the current one.
  engine::Vector2 FindSnapPosition(int index) const;

  void Start() override;
  void Update() override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 private:
  void StretchBackground();
  void CollectItems();
  void SetUpItem(std::size_t i);
  float DistanceScale() const;  // canvas units to screen pixels
  float ContentSpacing() const;
  void EndInertiaBelowGrip();
  void GlideToTarget();
  void ScaleItemsAndFindIndex();
  void JumpTo(engine::Vector2 position);
  void ClearOverlays();
  bool ItemsGone() const;

  int index_ = 0;
  std::vector<std::weak_ptr<void>> itemLives_;     // beside items
  std::vector<std::weak_ptr<void>> overlayLives_;  // beside disabledImgs
};
