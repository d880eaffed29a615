/*
 * Fires one unit kind at a fixed interval in a fixed direction. Awake creates the stats that
 * Update reads, so it has to run first.
 */
#include "battle/CatapultCtl.h"

#include <functional>
#include <stdexcept>

#include "battle/catapult/CtpShootCtl.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/core/Time.h"

namespace {

template <class Meta>
std::unique_ptr<AbsUnitMeta> Make() {
  return std::make_unique<Meta>();
}

}  // namespace

std::unique_ptr<AbsUnitMeta> CatapultCtl::NewUnitMeta(UnitType type) {
  using Factory = std::unique_ptr<AbsUnitMeta> (*)();
  // Indexed by the numeric value of UnitType, so the order here must follow the enum.
  static constexpr Factory factories[] = {
      Make<BarbarianMeta>, Make<CannonMeta>, Make<GiantMeta>, Make<HealerMeta>,
      Make<BlockerMeta>,   Make<KnightMeta>, Make<YetiMeta>,  Make<HeraclesMeta>,
      Make<NinjaMeta>,     Make<GoblinMeta>,
  };
  // A negative value turns into a huge index and is rejected by the same check.
  auto index = static_cast<std::size_t>(type);
  if (index >= std::size(factories))
    throw std::out_of_range("UnitType未実装です。");
  return factories[index]();
}

CatapultCtl::CatapultCtl(UnitType type, CtpShootCtl& shooter, engine::Vector2 direction)
    : unitType_(type), shooter_(&shooter), direction_(direction) {}

CatapultCtl::~CatapultCtl() = default;

void CatapultCtl::Awake() {
  unitMeta_ = NewUnitMeta(unitType_);
  hp_ = unitMeta_->CatapultMeta().HP();
}

void CatapultCtl::Update() {
  sinceLastShot_ += static_cast<float>(engine::Time::Get().deltaTime());
  if (sinceLastShot_ < unitMeta_->CatapultMeta().Interval())
    return;
  // Subtracting keeps the surplus: with interval 2, a total of 2.1 leaves 0.1. Only one shot is
  // fired per frame, so a longer backlog is worked off over the following frames.
  sinceLastShot_ -= unitMeta_->CatapultMeta().Interval();
  shooter_->Shoot(direction_, unitMeta_, true);
}
