#include "battle/StateObserver.h"

#include <utility>

namespace {

std::unique_ptr<StateObserver>& Current() {
  static std::unique_ptr<StateObserver> current;
  return current;
}

}  // namespace

StateObserver& StateObserver::Instance() {
  if (!Current())
    Current() = std::make_unique<StateObserver>();
  return *Current();
}

void StateObserver::Reset() {
  // The new state is in place before the old one goes, in case its teardown looks here.
  std::unique_ptr<StateObserver> old = std::exchange(Current(), std::make_unique<StateObserver>());
}

void StateObserver::SetSpawnPanelModel(std::shared_ptr<::SpawnPanelModel> model) {
  spawnPanelModel_ = std::move(model);
}

void StateObserver::SetFieldInitializer(std::shared_ptr<::FieldInitializer> initializer) {
  fieldInitializer_ = std::move(initializer);
}
