// The interstitial advert after battles: our own full-screen card, shown once every
// `adFrequency` battles of a run and closed by the player.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class AdvertisementCtl : public engine::Component {
 public:
  // Until the backend's settings give the frequency.
  static constexpr int DEFAULT_AD_FREQUENCY = 4;

  // Battles per advert; 0 or less shows one after every battle.
  int adFrequency = DEFAULT_AD_FREQUENCY;
  // Set by the layout: the card (hidden until shown) and its close button.
  engine::GameObject* card = nullptr;
  engine::Button* btnClose = nullptr;

  // Battles ended since the last advert, shared by every scene of the run.
  static int count() { return count_; }
  // A new run's count (0).
  static void ResetCount() { count_ = 0; }

  // Counts a finished battle; when the count reaches the frequency, shows the card if it is
  // ready and starts the count over either way. True when the card was shown.
  bool TryShow();
  // Makes the card ready to show next.
  void RequestInterstitial();
  // Shows the card when it is ready; true when it was shown.
  bool ShowInterstitial();
  // The player closed the card: hides it and readies the next one.
  void HandleOnAdClosed();
  bool isShowing() const;

  void Awake() override;

 private:
  static int count_;
  bool ready_ = false;
};
