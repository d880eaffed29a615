// The stage select scene's controller: plays the home music and opens the scene once its
// decorative field is laid out. A failure is logged and shows the error dialog on the covered
// screen (the layout puts it above the cover), whose button goes home (the stage list again while
// the game has no home scene).
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Task.h"

class DialogWidget;
class SceneTransitionManager;

class SSGameCtl : public engine::Component {
 public:
  using Preparation = std::function<engine::Task<void>()>;

  // Set by the layout.
  SceneTransitionManager* sceneTransitionManager = nullptr;
  DialogWidget* errorDialogWidget = nullptr;
  // What the cover waits for.
  Preparation preparation;

  void Start() override;

 private:
  engine::Task<void> OpenAsync();
};
