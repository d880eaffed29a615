/*
 * Keeps the names of the scenes to go back to and starts the matching loads. The manager is a
 * replaceable single instance held in Current(), so a reference from Instance() dangles after
 * Reset.
 */
#include "shell/SceneStackManager.h"

#include <stdexcept>

#include "platform/core/SceneManager.h"

namespace {

std::unique_ptr<SceneStackManager>& Current() {
  static std::unique_ptr<SceneStackManager> instance;
  return instance;
}

std::shared_ptr<engine::SceneLoadOperation> StartLoad(const std::string& sceneName) {
  return engine::SceneManager::Get().LoadSceneAsync(sceneName);
}

}  // namespace

SceneStackManager& SceneStackManager::Instance() {
  if (!Current())
    Current() = std::make_unique<SceneStackManager>();
  return *Current();
}

void SceneStackManager::Reset() {
  Current() = std::make_unique<SceneStackManager>();
}

std::shared_ptr<engine::SceneLoadOperation> SceneStackManager::LoadSceneAsync(
    const std::string& sceneName, bool isNoStack) {
  // Read before the load starts, while the scene being left is still the active one.
  std::string activeName = engine::SceneManager::Get().activeScene().name();
  auto operation = StartLoad(sceneName);
  if (!isNoStack)
    stack_.push_back(std::move(activeName));
  return operation;
}

std::shared_ptr<engine::SceneLoadOperation> SceneStackManager::LoadBackAsync(
    const std::string& defaultSceneName) {
  if (stack_.empty())
    return StartLoad(defaultSceneName);
  // The name is removed only after the load has started, so an exception from it leaves the stack
  // as it was.
  auto operation = StartLoad(stack_.back());
  Pop();
  return operation;
}

std::shared_ptr<engine::SceneLoadOperation> SceneStackManager::LoadSceneAsyncAsNewStack(
    const std::vector<std::string>& sceneNames) {
  if (sceneNames.empty())
    throw std::invalid_argument("LoadSceneAsyncAsNewStack: no scene names");
  auto operation = StartLoad(sceneNames.back());
  // Copied before Reset, since the argument may refer to the old manager's own stack.
  std::vector<std::string> names = sceneNames;
  Reset();  // `this` is gone from here on
  SceneStackManager& fresh = Instance();
  fresh.stack_ = std::move(names);
  // Drops the scene being loaded: {"Home", "StageSelect"} loads "StageSelect" and keeps {"Home"}.
  fresh.Pop();
  return operation;
}

// The stack must not be empty here; both callers make sure of it.
void SceneStackManager::Pop() {
  stack_.pop_back();
}
