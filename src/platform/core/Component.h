// Behaviour attached to a game object, with the engine's lifecycle hooks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Lifecycle, in this order: Awake once; OnEnable on every enable; Start once before the first
  // FixedUpdate or Update; FixedUpdate every physics tick; Update and LateUpdate every frame;
  // OnDisable on every disable; OnDestroy once, at the end of the frame it was destroyed in.
  // The default FixedUpdate, Update and LateUpdate take the component out of their walk the
  // first time they run, so an override must not call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Contact callbacks, run after the physics step of the tick in which the contact began.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}

  // The owning object moved to another layer (colliders refilter).
  virtual void OnLayerChanged() {}

 private:
  friend class GameObject;
  friend class Scene;

  void WakeOnce();   // Awake, unless it ran already
  void GoLive();     // enters the update list, then OnEnable
  void GoDormant();  // leaves the update list, then OnDisable
  // The hook has no override: the walks skip it from now on.
  void SkipHook(std::size_t hook);
  bool skips(std::size_t hook) const { return (skippedHooks_ >> hook) & 1u; }

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  std::uint8_t skippedHooks_ = 0;
  std::array<std::size_t, 3> hookIndex_{};  // place in each of the scene's update walks
};

}  // namespace engine
