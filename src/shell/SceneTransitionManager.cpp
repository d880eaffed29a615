/*
 * Leaves and enters scenes behind a cover. The leaving methods get a load operation from
 * SceneStackManager and pass it to Leave, which runs CloseCommon without waiting for it. On the
 * other side, Open holds the cover up while the new scene prepares itself.
 */
#include "shell/SceneTransitionManager.h"

#include <stdexcept>
#include <vector>

#include "platform/core/Cancellation.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "shell/Fade.h"
#include "shell/SceneStackManager.h"

void SceneTransitionManager::Awake() {
  if (!fade)
    fade = GetComponent<Fade>();
}

void SceneTransitionManager::GoStageSelectAsNewStack() {
  std::vector<std::string> names(STAGE_SELECT_BACK_STACK.begin(), STAGE_SELECT_BACK_STACK.end());
  Leave(SceneStackManager::Instance().LoadSceneAsyncAsNewStack(names));
}

void SceneTransitionManager::GoBack() {
  Leave(SceneStackManager::Instance().LoadBackAsync(DefaultSceneForBack));
}

void SceneTransitionManager::ReloadNoStack() {
  Close(engine::SceneManager::Get().activeScene().name(), true);
}

void SceneTransitionManager::Close(const std::string& sceneName, bool isNoStack) {
  Leave(SceneStackManager::Instance().LoadSceneAsync(sceneName, isNoStack));
}

void SceneTransitionManager::Leave(std::shared_ptr<engine::SceneLoadOperation> op) {
  // Forget lets the coroutine run on by itself, so callers return while the fade and the load are
  // still going on.
  CloseCommon(std::move(op)).Forget();
}

engine::Task<void> SceneTransitionManager::CloseCommon(
    std::shared_ptr<engine::SceneLoadOperation> op) {
  Fade& cover = RequireFade();
  cover.FadeIn(FADE_IN_TIME);
  // Set before the first wait, so that the new scene cannot appear while the cover is still half
  // transparent.
  op->SetAllowSceneActivation(false);
  cover.ActivateAnim(true);
  // Either object going away ends the waits before they touch it.
  auto gone = engine::CancellationTokenSource::CreateLinked(
      {engine::DestroyToken(gameObject()), engine::DestroyToken(cover.gameObject())});
  while (op->progress() < 0.9f)
    co_await engine::NextFrame(gone.Token());
  co_await engine::WaitUntil([&cover] { return cover.IsCompleted(); }, gone.Token());
  op->SetAllowSceneActivation(true);
}

engine::Task<void> SceneTransitionManager::Open(engine::Task<void> task,
                                                std::function<void()> callback) {
  Fade& cover = RequireFade();
  cover.SetRange(1.0f);
  cover.ActivateAnim(true);
  // The task may outlast the scene, so the cover's lifetime is watched through a weak pointer; the
  // reference alone could not tell that the object is gone.
  std::weak_ptr<void> alive = cover.gameObject().lifetime();
  co_await task;
  if (alive.expired())
    throw engine::OperationCanceledException("Open: the scene was unloaded");
  // From the wait onwards only the cover is used, not this object, so the one lifetime check is
  // enough.
  cover.ActivateAnim(false);
  cover.FadeOut(FADE_OUT_TIME, std::move(callback));
}

Fade& SceneTransitionManager::RequireFade() const {
  if (!fade)
    throw std::logic_error("SceneTransitionManager on '" + gameObject().name() + "' has no Fade");
  return *fade;
}
