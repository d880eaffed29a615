// Watches whether the backend can be reached while a scene runs; the first time it cannot, opens
// the offline dialog, whose "OK" starts the game over from "Start".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Task.h"

class DialogWidget;

namespace engine {
class IBackend;
class Scene;
}  // namespace engine

class NetworkCheckCtl : public engine::Component {
 public:
  static constexpr const char* OK_LABEL = "OK";
  // Real seconds between two reachability probes (a probe asks the backend).
  static constexpr double CHECK_INTERVAL = 1.0;

  // The watcher of a scene, as the object "NetworkCheckCtl" telling through `dialog`.
  static NetworkCheckCtl& AddTo(engine::Scene& scene, DialogWidget& dialog);

  // Set by the scene: its dialog, and the backend (null: engine::CurrentBackend(); with none
  // installed there is nothing to watch).
  DialogWidget* dialogWidget = nullptr;
  engine::IBackend* backend = nullptr;

  // True when the backend answers its probe; a failed probe counts as offline.
  static engine::Task<bool> IsOnlineAsync(engine::IBackend& backend);

  // The offline dialog (the tables' E_OFFLINE); its only button loads "Start" with a new
  // back-stack. A dialog already showing another message is left as it is: one at a time.
  void OpenErrorDialog();
  bool dialogOpened() const { return dialogOpened_; }

  void Start() override;

 private:
  engine::Task<void> WatchAsync();
  engine::IBackend& Backend() const;

  bool dialogOpened_ = false;
};
