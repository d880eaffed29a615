/*
 * Resolves the named parts of a card once, so that the view can use plain pointers afterwards. The
 * pointers do not own anything and are good as long as the card's objects exist.
 */
#include "battle/stageselect/StageItemViewBag.h"

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

template <class T>
T& Require(engine::GameObject& object) {
  // A node that exists but lacks the wanted component is reported with its name, so no null
  // pointer gets into the bag.
  if (T* found = object.GetComponent<T>())
    return *found;
  throw std::out_of_range("stage card part '" + object.name() + "' has no graphic");
}

std::vector<engine::Image*> StarImages(engine::GameObject& stars) {
  std::vector<engine::Image*> images = stars.GetComponentsInChildren<engine::Image>(true);
  // The first image belongs to the "Stars" panel itself. Left in, it would shift each star's index
  // by one and be painted as a star.
  if (!images.empty())
    images.erase(images.begin());
  return images;
}

}  // namespace

StageItemViewBag::StageItemViewBag(engine::GameObject& card,
                                   std::shared_ptr<engine::Sprite> unstarSprite)
    : UnstarSprite(std::move(unstarSprite)) {
  engine::GameObject& padding = card.Child("Padding");
  ImgStage = &Require<engine::Image>(padding.Child("ImgStage"));
  ImgStageLock = &padding.Child("ImgStageLock");
  TxtName = &Require<engine::Text>(padding.Child("TxtName"));
  TxtGold = &Require<engine::Text>(padding.Child("TxtGold"));
  StarsTfm = &padding.Child("Stars");
  // Reads StarsTfm, so it has to follow the line that sets it.
  ImgStars = StarImages(*StarsTfm);
}
