/*
 * Ties disposable handles to the life of a game object or a group.
 */
#include "platform/core/Disposable.h"

#include <memory>

#include "platform/core/GameObject.h"

namespace engine {

void Disposable::AddTo(GameObject& owner) && {
  // std::function needs a copyable callable and Disposable is move-only, so the handle is held
  // through a shared_ptr.
  auto held = std::make_shared<Disposable>(std::move(*this));
  owner.OnDestroyed([held] { held->Dispose(); });
}

void Disposable::AddTo(CompositeDisposable& group) && {
  group.Add(std::move(*this));
}

void CompositeDisposable::Add(Disposable handle) {
  if (disposed_) {
    handle.Dispose();
    return;
  }
  handles_.push_back(std::move(handle));
}

void CompositeDisposable::Clear() {
  // Moved out first: a disposal may add to or clear this group again.
  std::vector<Disposable> handles = std::move(handles_);
  handles_.clear();
  for (Disposable& handle : handles)
    handle.Dispose();
}

void CompositeDisposable::Dispose() {
  // Set before Clear, so a handle that a disposal adds to this group is disposed at once rather
  // than kept.
  disposed_ = true;
  Clear();
}

}  // namespace engine
