// The parts of one spawn button, found by name under its instance.
#pragma once

#include <memory>

#include "platform/core/Sprite.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

struct SpawnItemViewBag {
  // Throws std::out_of_range naming a missing part.
  SpawnItemViewBag(engine::GameObject& instance, std::shared_ptr<engine::Sprite> selectedBGSprite);

  engine::GameObject* Instance;
  engine::Image* ImgBG;
  engine::Transform* BGTfm;
  engine::GameObject* ImgDisabledMask;
  engine::Text* TxtQuantity;
  engine::Image* UnitIcon;
  engine::Text* TxtLevel;
  // The instance's own button, or the first one under it.
  engine::Button* Button;
  std::shared_ptr<engine::Sprite> SelectedBGSprite;
  std::shared_ptr<engine::Sprite> NormalBGSprite;
};
