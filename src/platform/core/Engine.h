// The engine: owns the clocks, input, screen, scenes and the systems, and runs the main loop.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace engine {

class Engine;

namespace detail {
// A small number per system type, so finding a system is an index and not a hash of its name.
std::size_t NextSystemSlot();
template <class T>
std::size_t SystemSlot() {
  static const std::size_t slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

// A service that the loop drives (physics, the task scheduler, tweens, ...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Each frame, after input and time advanced, before any component runs (UI event routing).
  virtual void FrameStart() {}
  // Each physics tick, after the components' FixedUpdate.
  virtual void FixedStep() {}
  // Each frame, after the components' Update.
  virtual void FrameUpdate() {}
  // Each frame, after LateUpdate and before drawing.
  virtual void LateFrame() {}
  // Each frame, after drawing and before destroyed objects are removed.
  virtual void EndOfFrame() {}
};

// What the engine needs from the machine it runs on: a clock, events and a screen to draw on.
class IPlatform {
 public:
  virtual ~IPlatform() = default;
  virtual bool headless() const = 0;
  // Length of the frame about to run, in real seconds.
  virtual double NextFrameDelta() = 0;
  // Real seconds since the platform started.
  virtual double Realtime() = 0;
  // Moves pending events into `input` and the window size into `screen`;
  // false once the user asked to quit.
  virtual bool PollEvents(Input& input, Screen& screen) = 0;
  virtual void Render(Engine& engine) = 0;
};

class Engine {
 public:
  explicit Engine(IPlatform& platform);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine of this run; throws std::logic_error when there is none.
  static Engine& Current();
  static bool HasCurrent();

  IPlatform& platform() { return *platform_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  SceneManager& scenes() { return *scenes_; }

  // Each kind of system is installed once; a second one throws std::logic_error.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    if (FindSystem<T>())
      throw std::logic_error(std::string("engine system installed twice: ") + typeid(T).name());
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    const std::size_t slot = detail::SystemSlot<T>();
    if (slot >= systemsBySlot_.size())
      systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = owned.get();
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const std::size_t slot = detail::SystemSlot<T>();
    return slot < systemsBySlot_.size() ? static_cast<T*>(systemsBySlot_[slot]) : nullptr;
  }
  template <class T>
  T& GetSystem() const {
    if (T* system = FindSystem<T>())
      return *system;
    throw std::logic_error(std::string("engine system not installed: ") + typeid(T).name());
  }

  // One frame: input, systems' FrameStart, fixed ticks due, Update, systems, LateUpdate, drawing,
  // destruction, scene activation.
  void RunFrame();
  // Runs frames until Quit (or `maxFrames` frames when it is positive); returns the count.
  std::int64_t Run(std::int64_t maxFrames = 0);
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  void RunFixedStep();

  IPlatform* platform_;
  Engine* previous_;
  Time time_;
  Input input_;
  Screen screen_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemsBySlot_;  // by detail::SystemSlot<T>()
  std::unique_ptr<SceneManager> scenes_;
  bool quit_ = false;
};

}  // namespace engine
