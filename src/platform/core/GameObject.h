// A node of the scene: name, tag, layer, active flag, transform, children and components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  static constexpr std::string_view kUntagged = "Untagged";
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Moves the object under `parent` (null: to the scene root). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(GameObject* parent, bool worldPositionStays = true);

  // Child lookup by a slash-separated path of names ("ImgBG/TxtLevel").
  GameObject* Find(std::string_view path) const;
  // As Find, but throws std::out_of_range naming the path when nothing matches.
  GameObject& Child(std::string_view path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()))
        out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy())
      return nullptr;
    if (T* t = GetComponent<T>())
      return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>())
        return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // True from the moment Destroy was called on this object or an ancestor.
  bool isDestroyed() const;
  // Runs `callback` once when the object is really destroyed (end of frame).
  void OnDestroyed(std::function<void()> callback);
  // Expires when the object is destroyed; lets callbacks check that their object still lives.
  std::weak_ptr<void> lifetime() const { return alive_; }

 private:
  friend class Scene;
  friend class Component;
  GameObject(Scene& scene, std::string name);

  void AttachComponent(std::unique_ptr<Component> component);
  void Awaken();            // Awake every component not yet awoken, then children
  void PropagateEnable();   // OnEnable where now live
  void PropagateDisable();  // OnDisable where no longer live
  void ApplyActivityChange(bool wasActive);
  bool underConstruction() const;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
      return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()))
        out.push_back(t);
    for (GameObject* child : children_)
      child->CollectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  std::string name_;
  std::string tag_{kUntagged};
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  bool constructing_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::function<void()>> onDestroyed_;
  std::shared_ptr<void> alive_;
  std::size_t ownerIndex_ = 0;
  Transform transform_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
