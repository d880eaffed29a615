/*
 * Keeps a tree of scene objects and tells their components when the activity around them changes.
 * Activity and pending destruction are not cached but worked out by walking up the parent links.
 * SetActive and SetParent both record the old activity, make their change, then let
 * ApplyActivityChange compare the two states and wake, enable or disable the subtree. While an
 * object or an ancestor is under construction, those notifications are held back.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene),
      name_(std::move(name)),
      alive_(std::make_shared<char>(0)),
      transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_)
      return false;
  return true;
}

bool GameObject::underConstruction() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->constructing_)
      return true;
  return false;
}

bool GameObject::isDestroyed() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (o->destroyQueued_)
      return true;
  return false;
}

// The scene hears only of moves between untagged and tagged; swapping one real tag for another is
// not reported.
void GameObject::SetTag(std::string tag) {
  const bool wasTagged = !CompareTag(kUntagged);
  tag_ = std::move(tag);
  const bool tagged = !CompareTag(kUntagged);
  if (wasTagged != tagged)
    scene_->Retagged(*this, tagged);
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer)
    return;
  layer_ = layer;
  // Indexing, unlike iterators, stays valid if a callback adds a component and the vector
  // reallocates.
  for (std::size_t i = 0; i < components_.size(); ++i)
    components_[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active)
    return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so
  // flipping the flag notifies nobody.
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  ApplyActivityChange(wasActive);
}

void GameObject::ApplyActivityChange(bool wasActive) {
  bool nowActive = activeInHierarchy();
  if (wasActive == nowActive || underConstruction())
    return;
  if (nowActive) {
    // The whole active subtree is awoken before anything in it is enabled.
    Awaken();
    PropagateEnable();
  } else {
    PropagateDisable();
  }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (underConstruction() || !activeInHierarchy())
    return;
  c.WakeOnce();
  // Checked afresh because waking may have disabled the component, made it live or switched the
  // object off.
  if (c.enabled_ && !c.live_ && activeInHierarchy())
    c.GoLive();
}

void GameObject::Awaken() {
  for (std::size_t i = 0; i < components_.size(); ++i)
    components_[i]->WakeOnce();
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_)
      children_[i]->Awaken();
}

void GameObject::PropagateEnable() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.enabled_ || c.live_ || !c.awoken_)
      continue;
    if (!activeInHierarchy())
      return;  // an OnEnable switched us off again
    c.GoLive();
  }
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->activeSelf_)
      children_[i]->PropagateEnable();
}

void GameObject::PropagateDisable() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.live_)
      c.GoDormant();
  }
  // Goes into switched-off children too; the live_ test skips components that are already dormant.
  for (std::size_t i = 0; i < children_.size(); ++i)
    children_[i]->PropagateDisable();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_)
    return;
  // Both checks precede any change, so a throw leaves the tree as it was. The walk below starts at
  // the new parent itself, which also rejects parenting an object to itself.
  if (parent && &parent->scene() != scene_)
    throw std::invalid_argument("SetParent: '" + name_ + "' and '" + parent->name_ +
                                "' live in different scenes");
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this)
      throw std::invalid_argument("SetParent: '" + name_ + "' under its own child");
  // Taken while the old parent is still linked, since activity depends on the ancestors.
  bool wasActive = activeInHierarchy();
  Vector3 worldPos = transform_.position();
  float worldRot = transform_.rotationZ();
  Vector3 worldScale = transform_.lossyScale();

  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else {
    scene_->RemoveRoot(*this);
  }
  parent_ = parent;
  transform_.Touch();
  if (parent_)
    parent_->children_.push_back(this);
  else
    scene_->AddRoot(*this);

  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotationZ(worldRot);
    Vector3 ps = parent_ ? parent_->transform_.lossyScale() : Vector3::One();
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5. On an axis where the
    // parent's scale is nearly zero, the world value is used undivided.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    transform_.SetLocalScale(
        {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  ApplyActivityChange(wasActive);
}

// Takes the first child matching each name and never backtracks, so with two children "A", only
// the first is searched for "A/B". Inactive children match too, and a trailing slash is ignored.
GameObject* GameObject::Find(std::string_view path) const {
  if (path.empty())
    return nullptr;
  const GameObject* node = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    for (const GameObject* child : node->children_)
      if (child->name_ == part) {
        next = child;
        break;
      }
    if (!next)
      return nullptr;
    node = next;
  }
  return const_cast<GameObject*>(node);
}

GameObject& GameObject::Child(std::string_view path) const {
  if (GameObject* found = Find(path))
    return *found;
  throw std::out_of_range("child not found: '" + std::string(path) + "' under '" + name_ + "'");
}

void GameObject::OnDestroyed(std::function<void()> callback) {
  onDestroyed_.push_back(std::move(callback));
}

}  // namespace engine
