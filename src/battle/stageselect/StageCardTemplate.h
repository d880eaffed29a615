// The stage card: a thumbnail with the stage's name, its first-clear reward, three stars and
// a lock that covers it while it cannot be played.
//
//   ItemStage/Padding                  the card's panel
//     ImgStage, Stars/Star1..3, TxtName, TxtGoldLabel, TxtGold, ImgStageLock/Icon
#pragma once

#include <memory>

namespace engine {
class Template;
}

struct StageCardTemplate {
  static constexpr int STAR_COUNT = 3;

  static std::shared_ptr<engine::Template> Create();
};
