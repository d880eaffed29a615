// The UI's engine system: routes the pointer to the top-most hit node (FrameStart), then lays
// out the canvases and moves their nodes to their anchors (LateFrame). The frame's draw list is
// built when it is first asked for, so a platform that draws nothing never pays for it.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class Canvas;
class GameObject;

class UiSystem : public EngineSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;  // pixels
  static constexpr double kDoubleClickSeconds = 0.3;

  explicit UiSystem(Engine& engine);

  // The UI system of the current engine, or null.
  static UiSystem* Find();

  // Off: no pointer event reaches any node (drawing goes on).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

  const ITextMeasurer& textMeasurer() const;
  // Null restores the estimate; the measurer must outlive its use here.
  void SetTextMeasurer(const ITextMeasurer* measurer) { measurer_ = measurer; }

  // The commands for the UI as the last LateFrame left it (or as of BuildDrawList), back to
  // front; built on the first call after a LateFrame.
  const UiDrawList& drawList();

  // The top-most node with a raycast target under `screenPoint`, or null.
  GameObject* Raycast(Vector2 screenPoint) const;
  // The pointer as the handlers last saw it.
  const PointerEventData& pointer() const { return data_; }

  // The selectable that took the last press (input fields keep focus while it is them).
  GameObject* currentSelected() const;
  void SetSelected(GameObject* object);

  // The root canvases of this engine's scenes in drawing order (sortingOrder, then enabling).
  std::vector<Canvas*> RootCanvases() const;
  // Lays out canvases whose layout is dirty or whose tree changed.
  void RunLayout();
  void BuildDrawList();
  // Lays out every canvas and moves each node's Transform to its place. Each LateFrame does it
  // in a window; headless, where nothing is shown, it waits until a pointer event, the draw
  // list or a caller (UiDriver) needs it.
  void Settle();

  void FrameStart() override;
  void LateFrame() override;

 private:
  struct Tracked {
    GameObject* object = nullptr;
    std::weak_ptr<void> alive;
    void Set(GameObject* o);
    GameObject* get();
  };

  bool PointerActive() const;
  void RoutePointer();
  void ProcessPress();
  void ProcessDrag();
  void ProcessRelease();
  void ProcessScroll(float wheel);
  void ResetPress();
  bool PastDragThreshold() const;
  std::size_t TreeSignature(Canvas& canvas) const;

  Engine& engine_;
  bool enabled_ = true;
  float dragThreshold_ = kDefaultDragThreshold;
  const ITextMeasurer* measurer_ = nullptr;
  UiDrawList drawList_;
  bool drawListStale_ = false;
  bool settled_ = false;
  bool settleOnlyWhenNeeded_ = false;
  PointerEventData data_;
  bool pressActive_ = false;
  Tracked press_;
  Tracked drag_;
  Tracked selected_;
  Tracked lastClick_;
  double lastClickTime_ = -1.0;
  std::unordered_map<const Canvas*, std::size_t> signatures_;
};

}  // namespace engine
