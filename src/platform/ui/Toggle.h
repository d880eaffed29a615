// An on/off control, and the group that keeps at most one of its toggles on.
#pragma once

#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Raises onValueChanged on a change; in a group that forbids switching off, the last toggle
  // on stays on.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  UiEvent<bool> onValueChanged;

  // The graphic shown while on (a check mark); hidden while off.
  Graphic* graphic = nullptr;

  ToggleGroup* group() const { return group_; }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnDestroy() override { SetGroup(nullptr); }

 private:
  friend class ToggleGroup;
  bool Apply(bool on);  // true when the value changed
  void ShowGraphic();

  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& toggles() const { return toggles_; }

  void OnDestroy() override;

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  // Turns every other toggle off.
  void NotifyToggleOn(Toggle& on, bool notify);

  std::vector<Toggle*> toggles_;
};

}  // namespace engine
