/*
 * Switches toggles on and off and keeps a group to one toggle on. Apply decides whether a change
 * is allowed and makes it; the setters then have the group turn the others off, and the toggle's
 * own event comes last. Toggle and group point at each other without owning, so SetGroup and both
 * OnDestroy methods must keep the two sides in step.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace engine {

bool Toggle::Apply(bool on) {
  // The only toggle on in a group stays on unless allowSwitchOff is set, so clicking it changes
  // nothing and raises no event.
  if (!on && group_ && !group_->allowSwitchOff && isOn_) {
    bool anotherOn = std::any_of(group_->toggles_.begin(), group_->toggles_.end(),
                                 [this](const Toggle* t) { return t != this && t->isOn_; });
    if (!anotherOn)
      return false;
  }
  if (on == isOn_)
    return false;
  isOn_ = on;
  ShowGraphic();
  return true;
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  if (Apply(on) && on && group_)
    group_->NotifyToggleOn(*this, false);
}

void Toggle::SetIsOn(bool on) {
  if (!Apply(on))
    return;
  if (on && group_)
    group_->NotifyToggleOn(*this, true);
  onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic)
    graphic->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_)
    group_->Unregister(*this);
  group_ = group;
  if (!group_)
    return;
  group_->Register(*this);
  // A toggle that joins while on wins over the one already on in the group.
  if (isOn_)
    group_->NotifyToggleOn(*this, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !isActiveAndEnabled() || !IsInteractable())
    return;
  SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  std::copy_if(toggles_.begin(), toggles_.end(), std::back_inserter(out),
               [](const Toggle* t) { return t->isOn(); });
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool allowed = allowSwitchOff;
  // Without this, Apply would refuse to turn off the last toggle on.
  allowSwitchOff = true;
  // Works on a copy, because a listener may add or remove toggles during the loop.
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (notify)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
    toggles_.push_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase(toggles_, &toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  for (Toggle* t : std::vector<Toggle*>(toggles_)) {
    if (t == &on || !t->isOn_)
      continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify)
      t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::OnDestroy() {
  // The back pointers are cleared directly; SetGroup(nullptr) would erase from the vector being
  // walked.
  for (Toggle* t : toggles_)
    t->group_ = nullptr;
  toggles_.clear();
}

}  // namespace engine
