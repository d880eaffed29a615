// The pointer events the UI system sends to nodes, and the interfaces that receive them.
// An event goes to the nearest object, from the hit node up through its parents, with an enabled
// component implementing the handler; every such component on that object receives it.
#pragma once

#include "platform/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  Vector2 position;       // screen pixels
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the button went down
  Vector2 scrollDelta;    // wheel; y positive away from the user
  int button = 0;
  int clickCount = 0;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;           // a potential-drag handler may switch it off
  GameObject* pointerEnter = nullptr;     // the node under the pointer
  GameObject* pointerPress = nullptr;     // the object that took the press
  GameObject* rawPointerPress = nullptr;  // the node hit at the press
  GameObject* pointerDrag = nullptr;      // the object being dragged
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace engine
