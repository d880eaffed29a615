/*
 * Builds scenes from registered builders and swaps them in as the active scene, next to a
 * persistent one that loads leave alone. LoadScene swaps at once; LoadSceneAsync queues an
 * operation that Step moves forward, one at a time, and both end in Activate.
 */
#include "platform/core/SceneManager.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

void SceneLoadOperation::OnCompleted(std::function<void()> callback) {
  if (done_)
    callback();
  else
    callbacks_.push_back(std::move(callback));
}

void SceneLoadOperation::Complete(std::exception_ptr error) {
  error_ = error;
  progress_ = 1.0f;
  done_ = true;
  // Moved out after done_ is set, so a callback that calls OnCompleted again runs its own at once
  // and leaves this loop's vector alone.
  auto callbacks = std::move(callbacks_);
  for (auto& callback : callbacks) callback();
}

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("Empty")) {}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown() {
  if (active_) {
    // Observers see each scene while it still exists. The resets make a second call, such as the
    // destructor's, do nothing.
    for (auto& callback : unloading_) callback(*active_);
    active_.reset();
  }
  if (persistent_) {
    for (auto& callback : unloading_) callback(*persistent_);
    persistent_.reset();
  }
}

SceneManager& SceneManager::Get() { return Engine::Current().scenes(); }

void SceneManager::Register(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

const SceneBuilder& SceneManager::BuilderOf(const std::string& name) const {
  auto it = builders_.find(name);
  if (it == builders_.end()) throw std::invalid_argument("unknown scene: '" + name + "'");
  return it->second;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  // Looked up for its exception: an unknown name fails in the caller, not later in Step.
  BuilderOf(name);
  auto op = std::make_shared<SceneLoadOperation>(name);
  loads_.push_back(op);
  return op;
}

Scene& SceneManager::LoadScene(const std::string& name) {
  BuilderOf(name);
  Activate(name);
  return *active_;
}

void SceneManager::Step() {
  if (loads_.empty()) return;
  // Only the oldest load advances; later ones wait their turn.
  auto op = loads_.front();
  // The first Step on a load just reports 0.9, so activation comes with the second at the
  // earliest.
  if (!op->loadStepped_) {
    op->loadStepped_ = true;
    op->progress_ = 0.9f;
    return;
  }
  if (!op->allowActivation_) return;
  // Removed before activation, so a failed build is not tried again.
  loads_.erase(loads_.begin());
  std::exception_ptr error;
  try {
    Activate(op->sceneName());
  } catch (const std::exception& e) {
    log::Error("scene '{}' failed to build: {}", op->sceneName(), e.what());
    error = std::current_exception();
  }
  op->Complete(error);
}

void SceneManager::Activate(const std::string& name) {
  const SceneBuilder& builder = BuilderOf(name);
  for (auto& callback : unloading_) callback(*active_);
  // The old scene is fully destroyed before the new one is created. If the builder throws, the
  // new, partly built scene stays active.
  active_.reset();
  active_ = std::make_unique<Scene>(name);
  active_->Build(builder);
}

}  // namespace engine
