// The battle scene's own pictures, drawn once per run: the sky, the backdrop, the ground and
// ceiling strips, the side walls, the catapult and its stand, the preview dot, the hold gauge's
// ring and the reward coin.
#pragma once

#include <memory>

#include "platform/core/Sprite.h"

namespace BattleSceneArt {

using Picture = std::shared_ptr<const engine::Sprite>;

Picture Sky();
// Hills and clouds, stretched over the field.
Picture Backdrop();
// Grass over soil; tiled along the floor, pivot at its top.
Picture GroundTile();
// A piece of rock standing on its bottom edge; tiled up the side walls.
Picture WallTile();
Picture CatapultBody();
// Lies along negative x from its pivot, the axle.
Picture CatapultArm();
// One storey of the catapult's trestle, tiled down to the floor; pivot at its top centre.
Picture CatapultStand();
Picture TrackDot();
// A white ring, tinted and filled by the gauge.
std::shared_ptr<engine::Sprite> GaugeRing();
std::shared_ptr<engine::Sprite> CrystalIcon();
std::shared_ptr<engine::Sprite> MiniCrystalIcon();
// A gold coin, for rewards.
std::shared_ptr<engine::Sprite> Coin();

}  // namespace BattleSceneArt
