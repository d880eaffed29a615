// Sending a pointer event to an object's handlers, or to the nearest ancestor that has one.
#pragma once

#include <exception>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

struct ExecuteEvents {
  // The enabled components on `object` implementing `Handler`.
  template <class Handler>
  static std::vector<Handler*> HandlersOn(const GameObject& object) {
    std::vector<Handler*> out;
    if (!object.activeInHierarchy())
      return out;
    for (const auto& component : object.components())
      if (auto* h = dynamic_cast<Handler*>(component.get()); h && component->enabled())
        out.push_back(h);
    return out;
  }

  // `start` or its nearest ancestor with a `Handler`; null when none.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
      if (!HandlersOn<Handler>(*o).empty())
        return o;
    return nullptr;
  }

  // Calls `fn` on every `Handler` of `target`; false when it has none. A handler that throws is
  // logged as an error and the game goes on, as after any failed screen action.
  template <class Handler, class Fn>
  static bool Execute(GameObject* target, Fn&& fn) {
    if (!target)
      return false;
    auto handlers = HandlersOn<Handler>(*target);
    for (Handler* h : handlers) {
      try {
        fn(*h);
      } catch (const std::exception& e) {
        log::Error("pointer event on '{}' failed: {}", target->name(), e.what());
      }
    }
    return !handlers.empty();
  }

  // Execute on GetEventHandler(start); returns the object that handled it, or null.
  template <class Handler, class Fn>
  static GameObject* ExecuteHierarchy(GameObject* start, Fn&& fn) {
    GameObject* target = GetEventHandler<Handler>(start);
    Execute<Handler>(target, fn);
    return target;
  }
};

}  // namespace engine
