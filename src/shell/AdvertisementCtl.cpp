/*
 * Decides after each battle whether the advert is due, and cycles the card between ready, shown
 * and closed.
 */
#include "shell/AdvertisementCtl.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

int AdvertisementCtl::count_ = 0;

bool AdvertisementCtl::TryShow() {
  ++count_;
  // With a frequency of 4, three calls return false and the fourth goes on; the count restarts
  // even if the card then isn't ready.
  if (count_ < adFrequency)
    return false;
  count_ = 0;
  return ShowInterstitial();
}

void AdvertisementCtl::RequestInterstitial() {
  ready_ = true;
}

bool AdvertisementCtl::ShowInterstitial() {
  if (!ready_ || !card)
    return false;
  ready_ = false;
  card->SetActive(true);
  return true;
}

void AdvertisementCtl::HandleOnAdClosed() {
  if (card)
    card->SetActive(false);
  RequestInterstitial();
}

bool AdvertisementCtl::isShowing() const {
  return card && card->activeSelf();
}

void AdvertisementCtl::Awake() {
  if (!card || !btnClose)
    throw std::logic_error("AdvertisementCtl: card or btnClose is not set");
  card->SetActive(false);
  btnClose->onClick.AddListener([this] { HandleOnAdClosed(); });
  RequestInterstitial();
}
