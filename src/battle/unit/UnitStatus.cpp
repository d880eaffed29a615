/*
 * Keeps a holder's hit points, slowdown and bar. TakeDamage lowers the points and runs the death
 * handlers once; slow requests arrive through onSlow_ and are counted down in Update, which also
 * refreshes the bar. Damage, healing and the inspector signal only extend the display time, and
 * RefreshBar turns that into visibility.
 */
#include "battle/unit/UnitStatus.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

double UnitStatus::Now() {
  return engine::Time::Get().time();
}

void UnitStatus::Setup(int hp, std::function<void()> onDestroy, int level,
                       std::optional<engine::Observable<engine::Unit>> onInspector) {
  // Without this, a repeated Setup would leave the earlier subscriptions running beside the new
  // ones.
  subscriptions_.Clear();
  maxHp_ = hp;
  hp_.SetValue(hp);
  isDead_ = false;
  // Handlers from AppendOnDestroy are dropped too, so they have to be added after Setup.
  onDestroy_.clear();
  if (onDestroy)
    onDestroy_.push_back(std::move(onDestroy));
  if (imgHealthFrame) {
    BindBar(level);
    if (onInspector)
      subscriptions_.Add(onInspector->Subscribe([this](const engine::Unit&) { SetDisplayTime(); }));
  }
  subscriptions_.Add(onSlow_.Subscribe([this](const SlowRequest& r) { ApplySlow(r); }));
  RefreshBar();
}

void UnitStatus::AppendOnDestroy(std::function<void()> handler) {
  onDestroy_.push_back(std::move(handler));
}

void UnitStatus::BindBar(int level) {
  healthBar_ = imgHealthFrame->Child("ImgHealthBar").GetComponent<engine::Image>();
  if (auto* text = imgHealthFrame->Child("ImgLevel/TxtLevel").GetComponent<engine::Text>())
    text->SetText(std::to_string(level));
}

void UnitStatus::TakeDamage(int damage) {
  if (isDead_)
    return;
  SetDisplayTime();
  // The value may fall below zero: 5 points minus 8 damage leaves -3, which still counts as dead.
  hp_.SetValue(hp_.Value() - damage);
  if (hp_.Value() > 0)
    return;
  // Marked first so a handler that hits this holder again cannot run the death twice.
  isDead_ = true;
  // Iterates over a copy, so a handler may change the list without upsetting the loop; one
  // appended now does not run for this death.
  auto handlers = onDestroy_;
  for (auto& handler : handlers)
    handler();
}

void UnitStatus::Heal(int amount) {
  // Capped at the maximum: 90 plus 25 of 100 gives 100. isDead_ is left alone, so healing does not
  // revive.
  hp_.SetValue(std::min(hp_.Value() + amount, maxHp_));
  SetDisplayTime();
}

void UnitStatus::SetDisplayTime() {
  displayTime_ = Now() + DISPLAY_TIME;
}

void UnitStatus::DestroySelfComponent() {
  if (imgHealthFrame)
    imgHealthFrame->scene().Destroy(*imgHealthFrame);
  // Update and later calls test these pointers, so they must not keep pointing at the destroyed
  // frame.
  imgHealthFrame = nullptr;
  healthBar_ = nullptr;
  subscriptions_.Clear();
  SetEnabled(false);
}

float UnitStatus::HPPercent() const {
  return static_cast<float>(hp_.Value()) * 100.0f / static_cast<float>(maxHp_);
}

bool UnitStatus::isBarShown() const {
  return imgHealthFrame && imgHealthFrame->activeSelf();
}

void UnitStatus::ApplySlow(SlowRequest request) {
  // Strength and duration merge separately: factor 0.5 with 1 second left, joined by 0.8 for 3
  // seconds, becomes 0.5 for 3 seconds.
  slowStatus_.factor = std::min(slowStatus_.factor, request.factor);
  slowStatus_.seconds = std::max(slowStatus_.seconds, request.seconds);
}

void UnitStatus::CountDownSlow(float deltaTime) {
  if (slowStatus_.seconds <= 0.0f)
    return;
  slowStatus_.seconds -= deltaTime;
  // Restores the factor as well, since ApplySlow only ever lowers it and the old slowdown would
  // otherwise stay.
  if (slowStatus_.seconds <= 0.0f)
    slowStatus_ = DEFAULT_SLOW_STATUS;
}

void UnitStatus::RefreshBar() {
  if (!imgHealthFrame)
    return;
  const bool shown = displayTime_ >= Now();
  imgHealthFrame->SetActive(shown);
  // A holder set up without hit points (a piece whose kind has no level row) shows an empty
  // bar rather than the undefined rate 0 / 0.
  if (shown && healthBar_)
    healthBar_->SetFillAmount(maxHp_ > 0 ? HPRate() : 0.0f);
}

void UnitStatus::Update() {
  CountDownSlow(static_cast<float>(engine::Time::Get().deltaTime()));
  RefreshBar();
}
