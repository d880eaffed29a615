/*
 * Subscribes to a button's clicks on Start and leaves the choice of sound to the subclass.
 */
#include "shell/SoundClick.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "shell/SoundUI.h"

void SoundOnClick::Start() {
  auto* button = GetComponent<engine::Button>();
  if (!button)
    throw std::logic_error("click sound on '" + gameObject().name() + "' without a Button");
  subscription_ = button->OnClickAsObservable().Subscribe([this](const engine::Unit&) {
    // Looked up at each click, so a button may start before the sound object does; until then its
    // clicks are silent.
    if (SoundUI* sound = SoundUI::Instance())
      PlayClick(*sound);
  });
}

void SoundSelect::PlayClick(SoundUI& sound) {
  sound.Select();
}

void SoundCancel::PlayClick(SoundUI& sound) {
  sound.Cancel();
}
