#include "shell/BtnInspectorCtl.h"

#include <fmt/format.h>
#include <stdexcept>

#include "battle/StateObserver.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

void BtnInspectorCtl::Awake() {
  auto* button = GetComponent<engine::Button>();
  if (!button)
    throw std::logic_error(
        fmt::format("BtnInspectorCtl: no Button on \"{}\"", gameObject().name()));
  // The battle state is replaced for every battle: look it up at each click.
  clicks_ = button->OnClickAsObservable().Subscribe(
      [](const engine::Unit&) { StateObserver::Instance().OnInspector().OnNext(engine::Unit{}); });
}
