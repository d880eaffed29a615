// A fortress: the placed pieces by block id and position, and the mini crystal positions; and
// all fortress slots of the player.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "storage/json/JsonCodec.h"

struct CraftItemEntity {
  // Block id of the piece (3 sand, 4 wood, 1001 cannon, ...).
  int Id = 0;
  // World position of the piece's centre; z is 0.
  engine::Vector3 Position;
};

struct CraftEntity {
  // The placed pieces, in placing order.
  std::vector<CraftItemEntity> CraftItems;
  // World positions of the mini crystals.
  std::vector<engine::Vector3> MiniCrystals = {{4.0f, -3.0f, 0.0f}, {9.5f, -3.0f, 0.0f}};

  // The editor's pieces and mini crystals, in their order, replace the stored ones.
  void ReplaceItems(std::vector<CraftItemEntity> items, std::vector<engine::Vector3> miniCrystals);
};

// Fortress slots by index; slot 0 is the fortress that start-up takes from the server.
struct AllCraftsEntity {
  std::vector<CraftEntity> Crafts = {CraftEntity{}};
};

// The 21-piece fortress of a new player.
CraftEntity StartingCraftEntity();

template <>
struct JsonFields<CraftItemEntity> {
  static constexpr auto Properties = std::make_tuple(
      Property("Id", &CraftItemEntity::Id), Property("Position", &CraftItemEntity::Position));
};
template <>
struct JsonFields<CraftEntity> {
  static constexpr auto Properties =
      std::make_tuple(Property("CraftItems", &CraftEntity::CraftItems),
                      Property("MiniCrystals", &CraftEntity::MiniCrystals));
};
template <>
struct JsonFields<AllCraftsEntity> {
  static constexpr auto Properties = std::make_tuple(Property("Crafts", &AllCraftsEntity::Crafts));
};
