/*
 * Checks the layout's members, starts the music and launches the opening without awaiting it.
 * Because nobody awaits that task, OpenAsync handles its standard exceptions itself.
 */
#include "battle/stageselect/SSGameCtl.h"

#include <exception>
#include <stdexcept>

#include "battle/scene/GameCtl.h"
#include "platform/core/Cancellation.h"
#include "platform/core/Log.h"
#include "shell/DialogUtil.h"
#include "shell/Fade.h"
#include "shell/SceneTransitionManager.h"
#include "shell/SoundBGM.h"

void SSGameCtl::Start() {
  if (!sceneTransitionManager || !errorDialogWidget || !preparation)
    throw std::logic_error("SSGameCtl: the layout left a member unset");
  if (SoundBGM* music = SoundBGM::Instance())
    music->Home();
  OpenAsync().Forget();
}

engine::Task<void> SSGameCtl::OpenAsync() {
  try {
    co_await sceneTransitionManager->Open(preparation(), [] {});
  } catch (const engine::OperationCanceledException&) {
    // Caught ahead of the general handler, so that leaving the scene is not reported as an error.
    co_return;  // the scene is gone
  } catch (const std::exception& error) {
    engine::log::Error("{}", error.what());
    sceneTransitionManager->fade->ActivateAnim(false);
    // The dialog's callback copies this pointer instead of capturing the controller, so it does
    // not depend on the controller still existing.
    SceneTransitionManager* flow = sceneTransitionManager;
    DialogUtil::OpenError(*errorDialogWidget, [flow]() -> engine::Task<void> {
      GameCtl::GoHome(*flow);
      co_return;
    });
  }
}
