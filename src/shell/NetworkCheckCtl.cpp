/*
 * Probes the backend in a loop that Start sets off without awaiting it, and turns the first failed
 * probe into the offline dialog. The loop ends there, so a connection that comes back and drops
 * again is not reported. dialogWidget must be set before a probe fails, or OpenErrorDialog throws
 * inside the loop.
 */
#include "shell/NetworkCheckCtl.h"

#include <stdexcept>

#include "platform/Backend.h"
#include "platform/core/Cancellation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "shell/DialogWidget.h"
#include "shell/Msg.h"
#include "shell/MsgConst.h"
#include "shell/SceneStackManager.h"
#include "shell/SceneTransitionManager.h"

engine::Task<bool> NetworkCheckCtl::IsOnlineAsync(engine::IBackend& backend) {
  try {
    co_return co_await backend.IsReachableAsync();
  } catch (const std::exception& e) {
    engine::log::Warn("接続確認に失敗しました: {}", e.what());
    co_return false;
  }
}

NetworkCheckCtl& NetworkCheckCtl::AddTo(engine::Scene& scene, DialogWidget& dialog) {
  auto& check = scene.CreateObject("NetworkCheckCtl").AddComponent<NetworkCheckCtl>();
  check.dialogWidget = &dialog;
  return check;
}

void NetworkCheckCtl::OpenErrorDialog() {
  if (!dialogWidget)
    throw std::logic_error("NetworkCheckCtl: dialogWidget is not set");
  // Set even when the dialog turns out to be busy: it tells that the loss was noticed, not that
  // the message was shown.
  dialogOpened_ = true;
  if (dialogWidget->IsOpen()) {
    engine::log::Warn("接続が切れましたが、別のメッセージを表示中です。");
    return;
  }
  DialogDto dto;
  dto.Description = Msg::Get(MsgConst::E_OFFLINE);
  dto.YesDto = DialogBtnDto{OK_LABEL, [] {
                              SceneStackManager::Instance().LoadSceneAsyncAsNewStack(
                                  {SceneTransitionManager::SCENE_START});
                              return engine::Task<void>::CompletedTask();
                            }};
  dialogWidget->Init(dto);
  dialogWidget->Open(true);
}

void NetworkCheckCtl::Start() {
  WatchAsync().Forget();
}

// Probes until the first failure, then opens the dialog once; ends with the object.
engine::Task<void> NetworkCheckCtl::WatchAsync() {
  // Taken before the first wait: the object may be destroyed during a probe, so expired() is
  // tested before gameObject() touches this component.
  std::weak_ptr<void> alive = gameObject().lifetime();
  engine::CancellationToken gone = engine::DestroyToken(gameObject());
  if (!backend && !engine::HasCurrentBackend())
    co_return;
  while (true) {
    bool online = co_await IsOnlineAsync(Backend());
    if (alive.expired() || gameObject().isDestroyed())
      co_return;
    if (!online) {
      OpenErrorDialog();
      co_return;
    }
    // Counted from the end of a probe, so probes never overlap: one taking 0.4 s puts the next
    // about 1.4 s after its own start.
    co_await engine::DelayRealtime(CHECK_INTERVAL, gone);
  }
}

engine::IBackend& NetworkCheckCtl::Backend() const {
  return backend ? *backend : engine::CurrentBackend();
}
