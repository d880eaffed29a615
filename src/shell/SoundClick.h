// Click sounds for buttons: put SoundSelect or SoundCancel on an object with a Button, and every
// click of that button plays the UI select or cancel sound.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Disposable.h"

class SoundUI;

class SoundOnClick : public engine::Component {
 public:
  // Throws std::logic_error naming the object when it carries no Button.
  void Start() override;

 protected:
  virtual void PlayClick(SoundUI& sound) = 0;

 private:
  engine::Disposable subscription_;  // ends with the component
};

class SoundSelect : public SoundOnClick {
 protected:
  void PlayClick(SoundUI& sound) override;
};

class SoundCancel : public SoundOnClick {
 protected:
  void PlayClick(SoundUI& sound) override;
};
