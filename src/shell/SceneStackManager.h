// The back-stack of scene names: "back" returns to the scene that opened the current one.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class SceneLoadOperation;
}

class SceneStackManager {
 public:
  // The manager of this run; created at first use.
  static SceneStackManager& Instance();
  // Replaces the manager with a new one whose stack is empty.
  static void Reset();

  SceneStackManager() = default;
  SceneStackManager(const SceneStackManager&) = delete;
  SceneStackManager& operator=(const SceneStackManager&) = delete;

  // Starts loading `sceneName`; unless `isNoStack`, the active scene's name is pushed first.
  std::shared_ptr<engine::SceneLoadOperation> LoadSceneAsync(const std::string& sceneName,
                                                             bool isNoStack);
  // Pops and loads the top name; loads `defaultSceneName` when the stack is empty.
  std::shared_ptr<engine::SceneLoadOperation> LoadBackAsync(const std::string& defaultSceneName);
  // Resets the manager, pushes `sceneNames` in order, then pops the last and loads it.
  // Throws std::invalid_argument for an empty list.
  std::shared_ptr<engine::SceneLoadOperation> LoadSceneAsyncAsNewStack(
      const std::vector<std::string>& sceneNames);

  // Bottom first.
  const std::vector<std::string>& stack() const { return stack_; }

 private:
  void Pop();

  std::vector<std::string> stack_;
};
