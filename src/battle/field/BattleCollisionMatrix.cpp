#include "battle/field/BattleCollisionMatrix.h"

#include <array>

#include "battle/TeamDto.h"
#include "platform/physics/Physics2D.h"
#include "shell/LayerName.h"

namespace {

// What one side's layers are made of, so the rules below are written once for both sides.
enum class Role { Unit, Facility, Carrier, Weapon };

struct SideLayer {
  int layer;
  int side;  // 0 ally, 1 enemy
  Role role;
};

constexpr std::array<SideLayer, 10> SIDE_LAYERS{{
    {LayerName::Ally, 0, Role::Unit},
    {LayerName::AllyBlocker, 0, Role::Unit},
    {LayerName::AllyFacility, 0, Role::Facility},
    {LayerName::AllyBullet, 0, Role::Carrier},
    {LayerName::AllyWeapon, 0, Role::Weapon},
    {LayerName::Enemy, 1, Role::Unit},
    {LayerName::EnemyBlocker, 1, Role::Unit},
    {LayerName::EnemyFacility, 1, Role::Facility},
    {LayerName::EnemyBullet, 1, Role::Carrier},
    {LayerName::EnemyWeapon, 1, Role::Weapon},
}};

// The floor and ceiling, and the side walls on the default layer.
constexpr std::array<int, 2> FIELD_LAYERS{LayerName::Default, LayerName::WallBottom};

const SideLayer* Find(int layer) {
  for (const SideLayer& entry : SIDE_LAYERS)
    if (entry.layer == layer)
      return &entry;
  return nullptr;
}

bool IsField(int layer) {
  return layer == FIELD_LAYERS[0] || layer == FIELD_LAYERS[1];
}

// Thrown weapons fly through the field's bounds and are moved by their own code.
bool FieldTouches(Role role) {
  return role != Role::Weapon;
}

// Within one side only the pieces of a fortress rest on each other.
bool SameSideTouches(Role a, Role b) {
  return a == Role::Facility && b == Role::Facility;
}

// Across sides everything meets, except that two sides' thrown weapons ignore each other.
bool OtherSideTouches(Role a, Role b) {
  return !(a == Role::Weapon && b == Role::Weapon);
}

}  // namespace

namespace BattleCollisionMatrix {

bool Collides(int layerA, int layerB) {
  const SideLayer* a = Find(layerA);
  const SideLayer* b = Find(layerB);
  if (!a && !b)
    return IsField(layerA) && IsField(layerB);
  if (!a || !b) {
    const SideLayer* piece = a ? a : b;
    const int other = a ? layerB : layerA;
    return IsField(other) && FieldTouches(piece->role);
  }
  return a->side == b->side ? SameSideTouches(a->role, b->role)
                            : OtherSideTouches(a->role, b->role);
}

std::int32_t GroundMask(const TeamDto& side) {
  return side.WallBottomLayerMask() | LayerName::DefaultMask | side.EnemyFacilityLayerMask() |
         side.EnemyLayerMask();
}

void Apply() {
  std::array<int, FIELD_LAYERS.size() + SIDE_LAYERS.size()> layers{};
  std::size_t n = 0;
  for (int layer : FIELD_LAYERS)
    layers[n++] = layer;
  for (const SideLayer& entry : SIDE_LAYERS)
    layers[n++] = entry.layer;
  for (std::size_t i = 0; i < layers.size(); ++i)
    for (std::size_t j = i; j < layers.size(); ++j)
      engine::Physics2D::IgnoreLayerCollision(layers[i], layers[j],
                                              !Collides(layers[i], layers[j]));
}

}  // namespace BattleCollisionMatrix
