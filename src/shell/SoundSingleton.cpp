/*
 * Registers the first sound object and destroys later copies from their own Awake.
 */
#include "shell/SoundSingleton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

SoundSingleton* SoundSingleton::instance_ = nullptr;

void SoundSingleton::Awake() {
  if (instance_ && instance_ != this) {
    // Switched off first, so that none of the copy's players starts.
    gameObject().SetActive(false);
    gameObject().scene().Destroy(gameObject());
    // Returning here keeps the copy from replacing the registered instance.
    return;
  }
  instance_ = this;
  if (&gameObject().scene() != &engine::SceneManager::Get().persistentScene())
    engine::log::Warn("sound object '{}' is outside the persistent scene: it ends with its scene",
                      gameObject().name());
}

void SoundSingleton::OnDestroy() {
  // A removed copy gets here too, and must not clear the pointer to the one that stays.
  if (instance_ == this)
    instance_ = nullptr;
}
