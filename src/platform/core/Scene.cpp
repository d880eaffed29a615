/*
 * Owns a scene's objects and takes their components through waking, starting, updating and
 * destruction. CreateObject puts ownership in objects_ and links the object under its parent or
 * into roots_, while Build and Instantiate hold waking back until the builder has returned. Goes
 * and Leaves keep one walk list per update hook, and the Run steps go through those lists,
 * skipping components that RunStarts has not reached yet. Destroy only queues an object;
 * FlushDestroyed later runs DestroyNow, which tells the subtree, unlinks its top and hands each
 * object to Release for deletion.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  tearingDown_ = true;
  // roots_ is read afresh each round, so a root created by a teardown callback is destroyed too.
  // DestroyNow takes the object out of roots_, which is what ends the loop.
  while (!roots_.empty())
    DestroyNow(*roots_.back());
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  // Parent and child must share a scene, because objects_, roots_ and the walks of one scene have
  // to cover the whole tree.
  if (parent && &parent->scene() != this)
    throw std::invalid_argument("CreateObject: parent '" + parent->name() + "' is in scene '" +
                                parent->scene().name() + "', not '" + name_ + "'");
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& object = *owned;
  // The index must be taken before the push: it is the object's own slot in objects_, which
  // Release uses to remove it without a search.
  object.ownerIndex_ = objects_.size();
  objects_.push_back(std::move(owned));
  object.parent_ = parent;
  if (parent)
    parent->children_.push_back(&object);
  else
    roots_.push_back(&object);
  // Only roots get the mark here, and Build clears it from roots only, so the two must stay in
  // step.
  if (building_ && !parent)
    object.constructing_ = true;
  return object;
}

void Scene::Build(const std::function<void(Scene&)>& builder) {
  building_ = true;
  try {
    builder(*this);
  } catch (...) {
    building_ = false;
    for (GameObject* root : roots_)
      root->constructing_ = false;
    throw;
  }
  building_ = false;
  // Waking runs component code that may add roots and so reallocate roots_, hence the loops over a
  // copy.
  std::vector<GameObject*> built = roots_;
  for (GameObject* root : built)
    root->constructing_ = false;
  // Two passes: every root wakes before the first one is enabled, so code that runs on enabling
  // can count on the other roots' Awake. The checks are repeated because a component may
  // deactivate or destroy a root in between.
  for (GameObject* root : built)
    if (root->activeSelf() && !root->isDestroyed())
      root->Awaken();
  for (GameObject* root : built)
    if (root->activeSelf() && !root->isDestroyed())
      root->PropagateEnable();
}

GameObject& Scene::Instantiate(const std::function<void(GameObject&)>& build, std::string name,
                               GameObject* parent) {
  GameObject& root = CreateObject(std::move(name), parent);
  root.constructing_ = true;
  try {
    build(root);
  } catch (...) {
    root.constructing_ = false;
    // The half-built subtree goes at once instead of through the queue, so the caller gets the
    // exception with nothing left behind.
    DestroyNow(root);
    throw;
  }
  // Inside a scene build the whole scene wakes together.
  bool deferred = building_ && !parent;
  root.constructing_ = deferred;
  if (!deferred && !root.underConstruction() && root.activeInHierarchy()) {
    root.Awaken();
    root.PropagateEnable();
  }
  return root;
}

// Splits off the first path segment and leaves the rest to the root: "Canvas/Panel/Btn" looks for
// a root "Canvas" and asks it for "Panel/Btn". Root names may repeat; when the first match lacks
// the rest, the next root of that name is tried.
GameObject* Scene::Find(std::string_view path) const {
  if (path.empty())
    return nullptr;
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name() != head)
      continue;
    if (slash == std::string_view::npos)
      return root;
    if (GameObject* found = root->Find(path.substr(slash + 1)))
      return found;
  }
  return nullptr;
}

GameObject& Scene::Get(std::string_view path) const {
  if (GameObject* found = Find(path))
    return *found;
  throw std::out_of_range("object not found: '" + std::string(path) + "' in scene '" + name_ + "'");
}

// Calls `fn` on every live, active object with the tag, in the order of objects_.
template <class Fn>
void Scene::ForEachTagged(std::string_view tag, Fn&& fn) const {
  auto found = [tag](const GameObject& object) {
    return object.CompareTag(tag) && object.activeInHierarchy() && !object.isDestroyed();
  };
  // Untagged objects are not kept in tagged_, so this one tag needs the full scan. It iterates
  // objects_ itself, so `fn` must not create or delete objects.
  if (tag == GameObject::kUntagged) {
    for (const auto& object : objects_)
      if (found(*object))
        fn(*object);
    return;
  }
  std::vector<GameObject*> hits;
  for (GameObject* object : tagged_)
    if (found(*object))
      hits.push_back(object);
  // tagged_ has no order of its own, so sorting by slot gives the order of objects_: hits in slots
  // 7, 2 and 5 are visited as 2, 5, 7.
  std::sort(hits.begin(), hits.end(), [](const GameObject* a, const GameObject* b) {
    return a->ownerIndex_ < b->ownerIndex_;
  });
  for (GameObject* object : hits)
    fn(*object);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* first = nullptr;
  ForEachTagged(tag, [&first](GameObject& object) {
    if (!first)
      first = &object;
  });
  return first;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  ForEachTagged(tag, [&out](GameObject& object) { out.push_back(&object); });
  return out;
}

// Nothing checks for duplicates on adding, so an object must be reported as tagged only once, or
// the lookups would return it twice.
void Scene::Retagged(GameObject& object, bool tagged) {
  if (tagged)
    tagged_.push_back(&object);
  else
    std::erase(tagged_, &object);
}

void Scene::Destroy(GameObject& object) {
  if (&object.scene() != this)
    throw std::invalid_argument("Destroy: object of another scene");
  // Keeps an object in the queue at most once. DestroyNow sets the same flag, so callbacks running
  // during a destruction cannot queue the dying object again.
  if (object.destroyQueued_)
    return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

void Scene::Destroy(GameObject& object, double seconds) {
  // Counts from the time of the last RunUpdate: at 10.0 with 2.5 seconds, the object is queued by
  // the first RunUpdate whose time is at least 12.5. The weak lifetime tells by then whether the
  // raw pointer may still be used.
  delayedDestroys_.push_back({now_ + seconds, object.lifetime(), &object});
}

template <class Fn>
void Scene::ForEachLive(std::size_t hook, Fn&& fn) {
  ++walking_;
  const std::vector<Component*>& items = walks_[hook].items;
  // The count is fixed up front, so components that go live during the walk are appended behind it
  // and wait for the next walk. Those that leave turn into null entries, which keeps the other
  // indices valid.
  std::size_t n = items.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->live_ && c->started_)
      fn(*c);
  }
  --walking_;
  if (walking_ == 0)
    Compact(hook);
}

// Closes the gaps once at least a quarter of the entries are holes: 4 holes in 16 entries compact,
// 3 do not. It moves entries, so it must not run while a walk is under way.
void Scene::Compact(std::size_t hook) {
  HookWalk& walk = walks_[hook];
  if (walk.holes == 0 || walk.holes * 4 < walk.items.size())
    return;
  std::size_t out = 0;
  for (Component* c : walk.items) {
    if (!c)
      continue;
    // LeavesHook finds the entry by this index, so it has to follow every move.
    c->hookIndex_[hook] = out;
    walk.items[out++] = c;
  }
  walk.items.resize(out);
  walk.holes = 0;
}

void Scene::RunStarts() {
  // Start may bring further components to life; the outer loop starts those in the same call.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // Null entries come from Forget. A component that left before its Start is dropped here and
      // queued again by Goes when it returns, and one switched off and on again may be listed
      // twice, which started_ catches.
      if (!c || !c->live_ || c->started_)
        continue;
      // Set before the call, so a component that goes off and on inside its own Start is not
      // queued for a second one.
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunFixedUpdate() {
  ForEachLive(kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate(double now) {
  now_ = now;
  if (!delayedDestroys_.empty()) {
    // Moves the entries still waiting to the front, so `due` marks the first one to fire. At 12.5,
    // entries due at 12.0 and 12.5 fire and one due at 13.0 stays.
    auto due = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                              [now](const DelayedDestroy& d) { return d.due > now; });
    std::vector<DelayedDestroy> ready(due, delayedDestroys_.end());
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (auto& d : ready)
      if (!d.alive.expired())
        Destroy(*d.object);
  }
  ForEachLive(kUpdateHook, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  ForEachLive(kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
}

void Scene::FlushDestroyed() {
  // Destruction callbacks may queue more objects, so this repeats until the queue stays empty.
  while (!destroyQueue_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(destroyQueue_);
    // An object whose ancestor is also queued goes down with that ancestor.
    std::vector<GameObject*> tops;
    for (GameObject* object : batch) {
      bool ancestorQueued = false;
      for (GameObject* p = object->parent_; p; p = p->parent_)
        if (p->destroyQueued_)
          ancestorQueued = true;
      if (!ancestorQueued)
        tops.push_back(object);
    }
    for (GameObject* object : tops)
      DestroyNow(*object);
  }
}

void Scene::Goes(Component& component) {
  ++liveCount_;
  for (std::size_t hook = 0; hook < walks_.size(); ++hook) {
    if (component.skips(hook))
      continue;
    component.hookIndex_[hook] = walks_[hook].items.size();
    walks_[hook].items.push_back(&component);
  }
  if (!component.started_)
    pendingStart_.push_back(&component);
}

void Scene::Leaves(Component& component) {
  --liveCount_;
  for (std::size_t hook = 0; hook < walks_.size(); ++hook)
    LeavesHook(component, hook);
}

// Leaves a hole instead of erasing, since a walk may be running. The identity check matters
// because a component that skips this hook has no entry, and its index may point at another
// component's slot.
void Scene::LeavesHook(Component& component, std::size_t hook) {
  HookWalk& walk = walks_[hook];
  std::size_t at = component.hookIndex_[hook];
  if (at < walk.items.size() && walk.items[at] == &component) {
    walk.items[at] = nullptr;
    ++walk.holes;
  }
}

// Drops the scene's pointers to a component before it is deleted, from the walks and from the
// starts still pending.
void Scene::Forget(Component& component) {
  if (component.live_) {
    component.live_ = false;
    Leaves(component);
  }
  if (!component.started_)
    std::replace(pendingStart_.begin(), pendingStart_.end(), &component,
                 static_cast<Component*>(nullptr));
}

void Scene::AddRoot(GameObject& object) {
  roots_.push_back(&object);
}

void Scene::RemoveRoot(GameObject& object) {
  auto it = std::find(roots_.begin(), roots_.end(), &object);
  if (it != roots_.end())
    roots_.erase(it);
}

namespace {
// Children come before their parent, so OnDestroy and deletion work upwards: A with children B and
// C gives B, C, A.
void CollectPostOrder(GameObject& object, std::vector<GameObject*>& out) {
  for (GameObject* child : object.children())
    CollectPostOrder(*child, out);
  out.push_back(&object);
}
}  // namespace

// Works in strict stages: disable the subtree, call OnDestroy, run the destroyed callbacks, unlink
// the top, then delete. No object is deleted before all the callbacks have run, so they can still
// reach the rest of the subtree.
void Scene::DestroyNow(GameObject& object) {
  object.destroyQueued_ = true;
  object.PropagateDisable();
  std::vector<GameObject*> subtree;
  CollectPostOrder(object, subtree);
  for (GameObject* o : subtree) {
    // Goes by index and rereads the size, because OnDestroy may add components to the object.
    // Components that never woke get no OnDestroy.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_)
        c.OnDestroy();
    }
  }
  for (GameObject* o : subtree) {
    auto callbacks = std::move(o->onDestroyed_);
    for (auto& callback : callbacks)
      callback();
    o->alive_.reset();
  }
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent_ = nullptr;
  } else {
    RemoveRoot(object);
  }
  for (GameObject* o : subtree)
    Release(*o);
}

void Scene::Release(GameObject& object) {
  for (auto& c : object.components_)
    Forget(*c);
  if (!object.CompareTag(GameObject::kUntagged))
    Retagged(object, false);
  std::size_t index = object.ownerIndex_;
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  // The last object fills the freed slot: removing slot 1 of 5 moves slot 4 to 1. Removal is
  // cheap, but objects_ does not stay in creation order.
  if (index + 1 != objects_.size()) {
    objects_[index] = std::move(objects_.back());
    objects_[index]->ownerIndex_ = index;
  }
  objects_.pop_back();
  owned->children_.clear();
  // `owned` deletes the object here; its components go with it.
}

}  // namespace engine
