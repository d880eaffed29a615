// The object's component of type T, added when it has none.
#pragma once

#include "platform/core/GameObject.h"

template <class T>
T& EnsureComponent(engine::GameObject& object) {
  T* component = object.GetComponent<T>();
  return component ? *component : object.AddComponent<T>();
}
