// The hit points of every damageable battle object (units, carriers, blocks, crystals), their
// bar, and the slows laid on the object.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Disposable.h"
#include "platform/core/ReactiveProperty.h"
#include "platform/core/Subject.h"
#include "platform/core/Unit.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// A speed factor and how many seconds it still lasts.
struct SlowRequest {
  float factor = 1.0f;
  float seconds = 0.0f;
  constexpr bool operator==(const SlowRequest&) const = default;
};

class UnitStatus : public engine::Component {
 public:
  static constexpr float DISPLAY_TIME = 3.0f;
  static constexpr SlowRequest DEFAULT_SLOW_STATUS{1.0f, 0.0f};

  // The bar frame with the children "ImgHealthBar" and "ImgLevel/TxtLevel"; optional.
  engine::GameObject* imgHealthFrame = nullptr;

  // Sets HP and MAX_HP to `hp`; `onDestroy` runs once when HP first drops to 0 or below.
  // Each emission of `onInspector` shows the bar for DISPLAY_TIME seconds.
  void Setup(int hp, std::function<void()> onDestroy, int level,
             std::optional<engine::Observable<engine::Unit>> onInspector = std::nullopt);
  // Appends a handler run right after the ones already given.
  void AppendOnDestroy(std::function<void()> handler);

  void TakeDamage(int damage);
  // Raises HP up to MAX_HP; a dead holder stays dead.
  void Heal(int amount);
  // Shows the bar for DISPLAY_TIME seconds from now.
  void SetDisplayTime();
  // Removes the bar and stops this holder (the editor's pieces carry no hit points).
  void DestroySelfComponent();

  engine::ReactiveProperty<int>& HP() { return hp_; }
  const engine::ReactiveProperty<int>& HP() const { return hp_; }
  int MAX_HP() const { return maxHp_; }
  float HPPercent() const;
  float HPRate() const { return HPPercent() / 100.0f; }
  bool isDead() const { return isDead_; }
  double displayTime() const { return displayTime_; }
  bool isBarShown() const;

  // Slow requests (factor, seconds); the strongest factor and the longest time win.
  engine::Subject<SlowRequest>& OnSlow() { return onSlow_; }
  SlowRequest SlowStatus() const { return slowStatus_; }

  void Update() override;

 private:
  static double Now();
  void BindBar(int level);
  void ApplySlow(SlowRequest request);
  void CountDownSlow(float deltaTime);
  void RefreshBar();

  engine::ReactiveProperty<int> hp_{0};
  int maxHp_ = 0;
  std::vector<std::function<void()>> onDestroy_;
  bool isDead_ = false;
  double displayTime_ = -1.0;
  engine::Image* healthBar_ = nullptr;
  engine::Subject<SlowRequest> onSlow_;
  SlowRequest slowStatus_ = DEFAULT_SLOW_STATUS;
  engine::CompositeDisposable subscriptions_;
};
