// Keeps exactly one sound object for the whole run: the first one stays (it belongs in the
// persistent scene); a later copy removes itself as soon as it is created.
#pragma once

#include "platform/core/Component.h"

class SoundSingleton : public engine::Component {
 public:
  // Null before the first sound object exists.
  static SoundSingleton* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static SoundSingleton* instance_;
};
