/*
 * Replaces the layout of a fortress and builds the one a new player starts with.
 */
#include "storage/entity/CraftEntity.h"

#include <utility>

void CraftEntity::ReplaceItems(std::vector<CraftItemEntity> items,
                               std::vector<engine::Vector3> miniCrystals) {
  // Both lists arrive by value and are moved in, so the caller chooses between copying and giving
  // them up, and nothing of the old layout remains.
  CraftItems = std::move(items);
  MiniCrystals = std::move(miniCrystals);
}

CraftEntity StartingCraftEntity() {
  // These three ids have level 1 in LevelEntity's default Block map, so the starting pieces are
  // all of unlocked kinds.
  constexpr int kSand = 3;
  constexpr int kWood = 4;
  constexpr int kCannon = 1001;
  CraftEntity craft;
  craft.CraftItems = {
      {kWood, {5.57407141f, 1.83333337f, 0.0f}},    {kWood, {5.57407141f, 0.203703642f, 0.0f}},
      {kWood, {6.611108f, 0.166666508f, 0.0f}},     {kWood, {7.703701f, 0.157407522f, 0.0f}},
      {kCannon, {6.84259033f, 0.928332865f, 0.0f}}, {kCannon, {6.79629374f, 1.79666579f, 0.0f}},
      {kWood, {4.888886f, -1.25f, 0.0f}},           {kWood, {4.861109f, -2.07407427f, 0.0f}},
      {kWood, {5.805553f, -2.07407427f, 0.0f}},     {kCannon, {5.888886f, -1.31240785f, 0.0f}},
      {kSand, {4.027775f, -1.30555475f, 0.0f}},     {kSand, {9.34259f, 0.8611113f, 0.0f}},
      {kWood, {8.84259f, -1.72222233f, 0.0f}},      {kWood, {8.824071f, -2.51851845f, 0.0f}},
      {kCannon, {8.814812f, -0.9605559f, 0.0f}},    {kSand, {2.55555272f, 4.240741f, 0.0f}},
      {kSand, {2.53703451f, 2.95370388f, 0.0f}},    {kSand, {7.824072f, 4.26851845f, 0.0f}},
      {kSand, {7.89814568f, 2.962963f, 0.0f}},      {kSand, {10.8148127f, 0.240742683f, 0.0f}},
      {kCannon, {10.81481f, 1.0024091f, 0.0f}},
  };
  // Overrides the member defaults, which put both crystals at y -3; here they sit at about -0.97
  // and 1.2.
  craft.MiniCrystals = {{4.0f, -0.970554769f, 0.0f}, {9.5f, 1.196111f, 0.0f}};
  return craft;
}
