// Pictures of the stage select drawn in code: stars, the lock and a placeholder thumbnail per
// stage, registered under the stage thumbnail addresses.
#pragma once

#include <memory>

#include "platform/core/Sprite.h"

struct StageSettingSO;

namespace engine {
class Assets;
}

struct StageSelectArt {
  // A five-pointed star, gold when earned, grey otherwise; drawn once and shared, like the lock.
  static std::shared_ptr<engine::Sprite> Star(bool earned);
  // A padlock.
  static std::shared_ptr<engine::Sprite> Lock();
  // Sky, hills and a little fortress whose colours change with the level and the wave.
  static std::shared_ptr<engine::Sprite> Thumbnail(int level, int wave);
  // A thumbnail for every stage of `so` whose address nobody registered yet.
  static void RegisterThumbnails(engine::Assets& assets, const StageSettingSO& so);
};
