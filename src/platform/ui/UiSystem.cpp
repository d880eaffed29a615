/*
 * Turns the engine's mouse or first touch into press, drag, click and scroll calls on UI nodes,
 * and keeps canvases laid out for hit tests and drawing. FrameStart routes input against the
 * positions from the last settle, and LateFrame marks these outdated. settled_ and drawListStale_
 * let the costly work run on demand: settling makes the draw list stale, and reading the list
 * settles first. One PointerEventData is shared by all handlers, and the nodes of a press are
 * tracked weakly because a handler may destroy them.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiTree.h"

namespace engine {

void UiSystem::Tracked::Set(GameObject* o) {
  object = o;
  alive = o ? o->lifetime() : std::weak_ptr<void>{};
}

// The raw pointer is dropped once the lifetime token has expired, so call this again after running
// handlers instead of keeping an earlier result.
GameObject* UiSystem::Tracked::get() {
  if (object && alive.expired())
    object = nullptr;
  return object;
}

UiSystem::UiSystem(Engine& engine)
    : engine_(engine), settleOnlyWhenNeeded_(engine.platform().headless()) {}

UiSystem* UiSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindSystem<UiSystem>() : nullptr;
}

// Switching off forgets the press in progress, so switching on again can't resume its drag or
// finish its click.
void UiSystem::SetEnabled(bool enabled) {
  if (!enabled)
    ResetPress();
  enabled_ = enabled;
}

const ITextMeasurer& UiSystem::textMeasurer() const {
  return measurer_ ? *measurer_ : EstimateTextMeasurer::Instance();
}

GameObject* UiSystem::currentSelected() const {
  return const_cast<Tracked&>(selected_).get();
}
void UiSystem::SetSelected(GameObject* object) {
  selected_.Set(object);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  Scene& active = engine_.scenes().activeScene();
  Scene& persistent = engine_.scenes().persistentScene();
  std::vector<Canvas*> out;
  for (Canvas* canvas : Canvas::enabledCanvases()) {
    Scene* scene = &canvas->gameObject().scene();
    if ((scene == &active || scene == &persistent) && canvas->isRootCanvas())
      out.push_back(canvas);
  }
  // A stable sort keeps the enabledCanvases order among canvases with equal sortingOrder.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  return out;
}

GameObject* UiSystem::Raycast(Vector2 screenPoint) const {
  auto canvases = RootCanvases();
  // Back to front is the drawing order, so the search runs in reverse and the canvas drawn last
  // wins.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (GameObject* hit = RaycastCanvas(**it, screenPoint))
      return hit;
  return nullptr;
}

// Hashes the screen size and the addresses of the active nodes in walk order, so adding, removing,
// reordering or toggling a node changes the result. Sizes and anchors aren't covered; RunLayout
// relies on layoutDirty for those.
std::size_t UiSystem::TreeSignature(Canvas& canvas) const {
  std::size_t hash = std::hash<int>{}(engine_.screen().width * 65599 + engine_.screen().height);
  std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
    hash = hash * 1000003u ^ std::hash<const void*>{}(&o);
    for (const GameObject* child : o.children())
      if (child->activeSelf())
        walk(*child);
  };
  walk(canvas.gameObject());
  return hash;
}

void UiSystem::RunLayout() {
  for (Canvas* canvas : RootCanvases()) {
    std::size_t signature = TreeSignature(*canvas);
    auto [it, added] = signatures_.try_emplace(canvas, signature);
    bool changed = added || it->second != signature;
    it->second = signature;
    if (!changed && !canvas->layoutDirty())
      continue;
    if (auto* rt = canvas->GetComponent<RectTransform>())
      LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    // Cleared after the rebuild, so marks set by the rebuild itself don't cause another one next
    // time.
    canvas->ClearLayoutDirty();
  }
}

void UiSystem::BuildDrawList() {
  drawList_.clear();
  for (Canvas* canvas : RootCanvases())
    AppendCanvasDrawList(*canvas, drawList_);
  drawListStale_ = false;
}

const UiDrawList& UiSystem::drawList() {
  if (!settled_)
    Settle();
  if (drawListStale_)
    BuildDrawList();
  return drawList_;
}

// Layout comes first because it decides the rects that the transforms are then synced to.
void UiSystem::Settle() {
  RunLayout();
  for (Canvas* canvas : RootCanvases())
    SyncCanvasTransforms(*canvas);
  drawListStale_ = true;
  settled_ = true;
}

void UiSystem::FrameStart() {
  if (!enabled_)
    return;
  if (!settled_ && PointerActive())
    Settle();
  RoutePointer();
}

// A held press counts even without new input, since its drag still needs current positions.
bool UiSystem::PointerActive() const {
  const Input& in = engine_.input();
  return pressActive_ || in.touchCount() > 0 || in.GetMouseButtonDown(0) ||
         in.GetMouseButtonUp(0) || in.mouseScrollDelta() != 0.0f;
}

void UiSystem::LateFrame() {
  settled_ = false;
  drawListStale_ = true;
  if (!settleOnlyWhenNeeded_)
    Settle();
}

// The order press, drag, release lets a press and release within one frame still make a click.
void UiSystem::RoutePointer() {
  Input& in = engine_.input();
  bool touching = in.touchCount() > 0;
  const Touch* touch = touching ? &in.GetTouch(0) : nullptr;
  Vector2 position = touch ? touch->position : in.mousePosition();
  bool pressed = in.GetMouseButtonDown(0) || (touch && touch->phase == TouchPhase::Began);
  bool released =
      in.GetMouseButtonUp(0) ||
      (touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled));
  data_.delta = position - data_.position;
  data_.position = position;
  data_.scrollDelta = {};
  data_.pointerPress = press_.get();
  data_.pointerDrag = drag_.get();
  if (pressed)
    ProcessPress();
  if (pressActive_)
    ProcessDrag();
  if (released && pressActive_)
    ProcessRelease();
  if (in.mouseScrollDelta() != 0.0f)
    ProcessScroll(in.mouseScrollDelta());
}

void UiSystem::ProcessPress() {
  GameObject* hit = Raycast(data_.position);
  data_.pressPosition = data_.position;
  data_.button = 0;
  data_.dragging = false;
  data_.eligibleForClick = true;
  data_.useDragThreshold = true;
  data_.pointerEnter = hit;
  data_.rawPointerPress = hit;
  GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // A node that handles only clicks still becomes the pressed node, so the release can match it.
  if (!press)
    press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  double now = engine_.time().unscaledTime();
  // The time runs from the last click's release to this press: with a release at 1.0 s, a press on
  // the same node at 1.2 s counts 2, one at 1.4 s counts 1.
  bool repeat = press && press == lastClick_.get() && now - lastClickTime_ < kDoubleClickSeconds;
  data_.clickCount = repeat ? data_.clickCount + 1 : 1;
  press_.Set(press);
  data_.pointerPress = press;
  SetSelected(press && press->GetComponent<Selectable>() ? press : nullptr);
  GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
  drag_.Set(drag);
  data_.pointerDrag = drag;
  // Runs after useDragThreshold is set to true, so a handler can turn it off for this press.
  ExecuteEvents::Execute<IInitializePotentialDragHandler>(
      drag, [this](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
  pressActive_ = true;
}

bool UiSystem::PastDragThreshold() const {
  if (!data_.useDragThreshold)
    return true;
  // Squares avoid a root: at a threshold of 10, a move of (6, 8) gives 100 >= 100 and passes.
  return (data_.position - data_.pressPosition).SqrMagnitude() >= dragThreshold_ * dragThreshold_;
}

void UiSystem::ProcessDrag() {
  GameObject* drag = drag_.get();
  data_.pointerDrag = drag;
  if (!drag || data_.delta.SqrMagnitude() <= 0.0f)
    return;
  if (!data_.dragging && PastDragThreshold()) {
    ExecuteEvents::Execute<IBeginDragHandler>(
        drag, [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    data_.dragging = true;
  }
  if (!data_.dragging)
    return;
  // When another node takes the drag, the pressed one gets its pointer-up now and loses the click.
  // Clearing press_ keeps the release from sending a second one. A node that is both keeps its
  // press until the release.
  if (GameObject* press = press_.get(); press && press != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(
        press, [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    data_.eligibleForClick = false;
    press_.Set(nullptr);
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
  }
  // Looked up again because the handlers above may have destroyed the node.
  ExecuteEvents::Execute<IDragHandler>(drag_.get(), [this](IDragHandler& h) { h.OnDrag(data_); });
}

void UiSystem::ProcessRelease() {
  GameObject* press = press_.get();
  ExecuteEvents::Execute<IPointerUpHandler>(press,
                                            [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* over = Raycast(data_.position);
  data_.pointerEnter = over;
  press = press_.get();
  // A click needs the release to land on a node whose click handler is the pressed one, with no
  // drag begun.
  if (press && data_.eligibleForClick && !data_.dragging &&
      press == ExecuteEvents::GetEventHandler<IPointerClickHandler>(over)) {
    lastClick_.Set(press);
    lastClickTime_ = engine_.time().unscaledTime();
    ExecuteEvents::Execute<IPointerClickHandler>(
        press, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  if (GameObject* drag = drag_.get(); drag && data_.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag,
                                            [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
  // Comes last, as the click and end-drag handlers still read the press data.
  ResetPress();
}

void UiSystem::ProcessScroll(float wheel) {
  data_.scrollDelta = {0.0f, wheel};
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(Raycast(data_.position),
                                                  [this](IScrollHandler& h) { h.OnScroll(data_); });
}

// Leaves clickCount and the last click alone, so that double clicks can be counted across presses.
void UiSystem::ResetPress() {
  pressActive_ = false;
  press_.Set(nullptr);
  drag_.Set(nullptr);
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  data_.rawPointerPress = nullptr;
  data_.dragging = false;
  data_.eligibleForClick = false;
}

}  // namespace engine
