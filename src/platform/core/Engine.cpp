/*
 * Drives the main loop: a frame calls the platform, the scenes and the installed systems in a
 * fixed order, with zero or more physics ticks before Update. Systems run in the order they were
 * added. A new engine becomes the current one and its destructor puts the previous one back, so
 * nested engines must end in reverse order of construction.
 */
#include "platform/core/Engine.h"

#include <atomic>

namespace engine {

namespace {
Engine* current = nullptr;
}

std::size_t detail::NextSystemSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Engine::Engine(IPlatform& platform)
    : platform_(&platform), previous_(current), scenes_(std::make_unique<SceneManager>()) {
  current = this;
}

Engine::~Engine() {
  // Scenes go first: their components may still talk to the systems while being destroyed.
  scenes_->Shutdown();
  // Popping from the back destroys later systems first, an order that clearing the vector would
  // not guarantee.
  while (!systems_.empty())
    systems_.pop_back();
  scenes_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  if (!current)
    throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() {
  return current != nullptr;
}

Screen& Screen::Get() {
  return Engine::Current().screen();
}

void Engine::RunFixedStep() {
  time_.BeginFixedStep();
  scenes_->ForEachScene([](Scene& s) { s.RunFixedUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->FixedStep();
  time_.EndFixedStep();
}

void Engine::RunFrame() {
  input_.BeginFrame();
  // A quit request does not cut this frame short; Run tests the flag before starting the next one.
  if (!platform_->PollEvents(input_, screen_))
    quit_ = true;
  double delta = platform_->NextFrameDelta();
  time_.BeginFrame(delta, platform_->Realtime());
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->FrameStart();

  scenes_->ForEachScene([](Scene& s) { s.RunStarts(); });
  while (time_.FixedStepDue())
    RunFixedStep();

  // Repeated because fixed ticks may have added components that still need their start before
  // Update.
  scenes_->ForEachScene([](Scene& s) { s.RunStarts(); });
  double now = time_.time();
  scenes_->ForEachScene([now](Scene& s) { s.RunUpdate(now); });
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->FrameUpdate();

  scenes_->ForEachScene([](Scene& s) { s.RunLateUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->LateFrame();

  platform_->Render(*this);

  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->EndOfFrame();
  scenes_->ForEachScene([](Scene& s) { s.FlushDestroyed(); });
  scenes_->Step();
}

std::int64_t Engine::Run(std::int64_t maxFrames) {
  std::int64_t frames = 0;
  while (!quit_ && (maxFrames <= 0 || frames < maxFrames)) {
    RunFrame();
    ++frames;
  }
  return frames;
}

}  // namespace engine
