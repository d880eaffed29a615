// Scenes by name: builders registered under a name, loaded asynchronously with activation held.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

// One scene load in progress. Loading reaches 0.9 on the frame after it starts; the scene is
// activated (replacing the active one) at a later frame end once activation is allowed.
class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  const std::string& sceneName() const { return sceneName_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  // The builder's exception when the scene could not be built.
  std::exception_ptr error() const { return error_; }
  // Runs `callback` when the scene is active (at once when it already is).
  void OnCompleted(std::function<void()> callback);

 private:
  friend class SceneManager;
  void Complete(std::exception_ptr error);

  std::string sceneName_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowActivation_ = true;
  bool loadStepped_ = false;
  std::exception_ptr error_;
  std::vector<std::function<void()>> callbacks_;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  static SceneManager& Get();

  void Register(std::string name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

  // Starts loading `name`; throws std::invalid_argument naming it when no such scene exists.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Replaces the active scene now (start-up and tests).
  Scene& LoadScene(const std::string& name);

  Scene& activeScene() { return *active_; }
  // Objects here survive scene loads.
  Scene& persistentScene() { return *persistent_; }
  template <class Fn>
  void ForEachScene(Fn&& fn) {
    fn(*persistent_);
    fn(*active_);
  }

  // Called by the engine at the end of every frame.
  void Step();
  // Observers of scene changes (systems that hold per-scene state).
  void OnSceneUnloading(std::function<void(Scene&)> callback) {
    unloading_.push_back(std::move(callback));
  }
  void Shutdown();

 private:
  const SceneBuilder& BuilderOf(const std::string& name) const;
  void Activate(const std::string& name);

  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
  std::vector<std::function<void(Scene&)>> unloading_;
};

}  // namespace engine
