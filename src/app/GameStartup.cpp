/*
 * Opens the backend of a run, prepares the player and battle state on top of it, and drops the
 * backend at the end. A backend installed beforehand is kept as it is, without seeding.
 */
#include "app/GameStartup.h"

#include <memory>

#include "app/Rivals.h"
#include "battle/scene/SetupCtl.h"
#include "online/PlayerObserver.h"
#include "platform/Backend.h"
#include "platform/backend/EmbeddedBackend.h"
#include "platform/backend/MakeBackend.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace {

std::shared_ptr<engine::IBackend> OpenBackend(const std::string& serverUrl) {
  std::shared_ptr<engine::IBackend> backend =
      engine::MakeBackend(engine::Files::DataDir(), serverUrl);
  // The cast tells which kind MakeBackend chose; only an embedded backend takes rivals.
  if (auto embedded = std::dynamic_pointer_cast<engine::EmbeddedBackend>(backend)) {
    // The rivals that exist already stay as they are.
    embedded->SeedRivals(EmbeddedRivals());
    engine::log::Info("backend: embedded in {}", engine::Files::DataDir().string());
  } else {
    engine::log::Info("backend: {}", serverUrl);
  }
  return backend;
}

}  // namespace

void StartGame(const std::string& serverUrl) {
  if (!engine::HasCurrentBackend())
    engine::SetCurrentBackend(OpenBackend(serverUrl));
  PlayerObserver::Reset();
  SetupCtl::Init();
}

// Clears the current backend even if it was installed before StartGame.
void StopGame() {
  engine::SetCurrentBackend(nullptr);
}
