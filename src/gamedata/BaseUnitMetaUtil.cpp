/*
 * Supplies the unit registry with one factory per implemented kind; a new unit class must join the
 * type list in the constructor to appear.
 */
#include "gamedata/BaseUnitMetaUtil.h"

#include <type_traits>

#include "gamedata/units/UnitMetas.h"

namespace {

using Factory = BaseMetaUtil<AbsUnitMeta>::Factory;

template <class... Kinds>
std::vector<Factory> ImplementedKinds() {
  std::vector<Factory> factories;
  auto add = [&]<class Kind>() {
    // The test runs at compile time, so a marked kind is never instantiated through make_unique.
    if constexpr (!std::is_base_of_v<UnimplementedAttribute, Kind>)
      factories.push_back([] { return std::make_unique<Kind>(); });
  };
  (add.template operator()<Kinds>(), ...);
  return factories;
}

}  // namespace

BaseUnitMetaUtil::BaseUnitMetaUtil()
    : BaseMetaUtil(
          ImplementedKinds<BarbarianMeta, CannonMeta, GiantMeta, HealerMeta, BlockerMeta,
                           KnightMeta, YetiMeta, HeraclesMeta, NinjaMeta, GoblinMeta, BomberMeta>(),
          &AbsUnitMeta::SortID) {}
