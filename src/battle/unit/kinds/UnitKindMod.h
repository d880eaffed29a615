// Helpers the unit kinds share: their own meta, the variables behind a collider, the field's
// width and blows that hit everything in a box.
#pragma once

#include <stdexcept>
#include <string>

#include "gamedata/units/AbsUnitMeta.h"
#include "platform/core/Math.h"

namespace engine {
class Collider2D;
}
class CharacterMovementCtl;
class IVars;

namespace UnitKindMod {

// The meta as the kind's own class; throws std::invalid_argument for another kind's meta.
template <class KindMeta>
const KindMeta& MetaAs(const AbsUnitMeta& meta) {
  if (const auto* kind = dynamic_cast<const KindMeta*>(&meta))
    return *kind;
  throw std::invalid_argument("ユニットの種類が違います。id: " + std::to_string(meta.ID()));
}

// The variables of the object a collider belongs to (or of its nearest parent that has them).
IVars* VarsOf(const engine::Collider2D& collider);

// The x of the field's left and right walls in the running battle; the full field when the
// battle has laid out none.
struct FieldSpan {
  float left;
  float right;
};
FieldSpan CurrentFieldSpan();

// A blow that lands on every masked collider in the box, each object once; units among them are
// thrown back. Returns how many objects were hit.
struct AreaBlow {
  engine::Vector2 center;
  engine::Vector2 size;
  int layerMask = 0;
  int damage = 0;
  engine::Vector2 knockDirection{-0.5f, 0.93f};
  float knockPower = 4.0f;
};
int Strike(CharacterMovementCtl& striker, const AreaBlow& blow);

}  // namespace UnitKindMod
