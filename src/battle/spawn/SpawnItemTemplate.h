// The spawn button's template ("itemUnitSpawn") and its two card pictures: a dark card, and a
// gold-rimmed one for the selected kind.
//
//   itemUnitSpawn            button, LayoutElement
//     ImgBG                  the card (its picture switches with the selection)
//       unitIcon
//       ImgLevel/TxtLevel    a round level badge
//       TxtQuantity          "×12"
//       ImgDisabledMask      shown once the kind is exhausted
#pragma once

#include <memory>

#include "platform/core/Sprite.h"

namespace engine {
class Assets;
}

namespace SpawnItemTemplate {

inline constexpr float WIDTH = 168.0f;
inline constexpr float HEIGHT = 176.0f;

std::shared_ptr<engine::Sprite> NormalCard();
std::shared_ptr<engine::Sprite> SelectedCard();
// Registers the button under SpawnPanelCtl::ITEM_UNIT_SPAWN_PATH unless it is registered.
void Register(engine::Assets& assets);

}  // namespace SpawnItemTemplate
