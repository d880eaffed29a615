// A scene: the objects that live together, and the per-frame walk over their components.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // Destroys every object still alive (OnDisable, then OnDestroy).
  ~Scene();

  const std::string& name() const { return name_; }

  // A new, empty, active object at the root or under `parent`.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Builds a subtree with `build`; its components wake only once the whole subtree exists,
  // so Awake may look up children that `build` added after the component.
  GameObject& Instantiate(const std::function<void(GameObject&)>& build, std::string name,
                          GameObject* parent = nullptr);

  // Runs a scene builder; like Instantiate, nothing wakes before the builder has returned.
  void Build(const std::function<void(Scene&)>& builder);

  const std::vector<GameObject*>& roots() const { return roots_; }
  // Lookup from the roots by path ("Canvas/Panel/Btn"); null when missing.
  GameObject* Find(std::string_view path) const;
  // As Find, but throws std::out_of_range naming the path.
  GameObject& Get(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  std::size_t objectCount() const { return objects_.size(); }

  // Queues the object and its subtree for destruction at the end of the frame.
  void Destroy(GameObject& object);
  // Destroys the object once `seconds` of game time have passed.
  void Destroy(GameObject& object, double seconds);

  // Loop steps, called by the engine.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate(double now);
  void RunLateUpdate();
  void FlushDestroyed();

  // Number of live components (enabled, on active objects).
  std::size_t liveComponentCount() const { return liveCount_; }

  // The update walks, one per hook; each holds only the live components that override it.
  static constexpr std::size_t kFixedUpdateHook = 0;
  static constexpr std::size_t kUpdateHook = 1;
  static constexpr std::size_t kLateUpdateHook = 2;

 private:
  friend class GameObject;
  friend class Component;

  struct DelayedDestroy {
    double due;
    std::weak_ptr<void> alive;
    GameObject* object;
  };

  // Live components in the order they went live; holes are compacted after a walk.
  struct HookWalk {
    std::vector<Component*> items;
    std::size_t holes = 0;
  };

  template <class Fn>
  void ForEachLive(std::size_t hook, Fn&& fn);
  void Compact(std::size_t hook);
  void Goes(Component& component);    // becomes live: enters the walks it overrides
  void Leaves(Component& component);  // no longer live: leaves them
  void LeavesHook(Component& component, std::size_t hook);
  void Forget(Component& component);  // about to be deleted
  void AddRoot(GameObject& object);
  void RemoveRoot(GameObject& object);
  void DestroyNow(GameObject& object);
  void Release(GameObject& object);
  // Tagged objects are few: the tag lookups walk them instead of every object.
  void Retagged(GameObject& object, bool tagged);
  template <class Fn>
  void ForEachTagged(std::string_view tag, Fn&& fn) const;

  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<GameObject*> tagged_;  // objects whose tag is not kUntagged, in no order
  std::array<HookWalk, 3> walks_;
  std::size_t liveCount_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  double now_ = 0.0;
  int walking_ = 0;
  bool tearingDown_ = false;
  bool building_ = false;
};

}  // namespace engine
