#include "online/PlayerObserver.h"

#include <memory>
#include <utility>

namespace {

std::unique_ptr<PlayerObserver>& Current() {
  static std::unique_ptr<PlayerObserver> current;
  return current;
}

}  // namespace

PlayerObserver& PlayerObserver::Instance() {
  if (!Current())
    Current() = std::make_unique<PlayerObserver>();
  return *Current();
}

void PlayerObserver::Reset() {
  // The new record is in place before the old one goes, in case a subscriber looks here.
  std::unique_ptr<PlayerObserver> old =
      std::exchange(Current(), std::make_unique<PlayerObserver>());
}

void PlayerObserver::CalcBattleResult(const BattleResultResponse& response) {
  Gold.SetValue(Gold.Value() + response.Gold);
  Rank.SetValue(Rank.Value() + response.Rank);
}
