// The parts of one stage card, found by name under its child "Padding".
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

struct StageItemViewBag {
  // Throws std::out_of_range naming a part the card lacks.
  StageItemViewBag(engine::GameObject& card, std::shared_ptr<engine::Sprite> unstarSprite);

  engine::Image* ImgStage;
  engine::GameObject* ImgStageLock;
  engine::Text* TxtName;
  engine::Text* TxtGold;
  engine::GameObject* StarsTfm;
  // The star images under "Stars", the container's own image left out.
  std::vector<engine::Image*> ImgStars;
  std::shared_ptr<engine::Sprite> UnstarSprite;
};
