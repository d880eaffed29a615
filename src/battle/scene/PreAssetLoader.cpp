/*
 * Starts loads whose results are thrown away. WarmUps builds the single list behind both public
 * methods, so the addresses and the tasks match in number and order. LoadAsync then turns each
 * entry into a load of the right type.
 */
#include "battle/scene/PreAssetLoader.h"

#include <memory>

#include "gamedata/blocks/OrdinaryBlockMetas.h"
#include "gamedata/bullets/BaseBulletMeta.h"
#include "gamedata/catapults/AbsCatapultMeta.h"
#include "gamedata/units/UnitMetas.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Sprite.h"

namespace {

// What each address holds, for the typed load.
enum class Kind { Template, Picture };

struct WarmUp {
  std::string address;
  Kind kind;
};

// Adds four entries per unit kind, so five kinds and two blocks give 22. Duplicates are not
// removed: kinds that share a bullet or catapult path list it twice.
template <class Meta>
void AddUnit(std::vector<WarmUp>& out) {
  const Meta meta;
  out.push_back({meta.PrefabPath(), Kind::Template});
  out.push_back({meta.IconPath(), Kind::Picture});
  out.push_back({meta.BulletMeta().PrefabPath(), Kind::Template});
  out.push_back({meta.CatapultMeta().PrefabPath(), Kind::Template});
}

std::vector<WarmUp> WarmUps() {
  std::vector<WarmUp> out;
  AddUnit<BarbarianMeta>(out);
  AddUnit<CannonMeta>(out);
  AddUnit<GiantMeta>(out);
  AddUnit<HealerMeta>(out);
  AddUnit<BlockerMeta>(out);
  out.push_back({SandBlockMeta().Path(), Kind::Picture});
  out.push_back({DiamondBlockMeta().Path(), Kind::Picture});
  return out;
}

// Takes the entry by value, because the list it came from is gone once GetTasks returns while the
// load may still be running.
engine::Task<void> LoadAsync(WarmUp warmUp) {
  auto& assets = engine::Engine::Current().GetSystem<engine::Assets>();
  if (warmUp.kind == Kind::Template)
    co_await assets.LoadTemplateAsync(warmUp.address);
  else
    co_await assets.LoadAsync<engine::Sprite>(warmUp.address);
}

}  // namespace

std::vector<std::string> PreAssetLoader::Addresses() {
  std::vector<std::string> addresses;
  for (const WarmUp& warmUp : WarmUps())
    addresses.push_back(warmUp.address);
  return addresses;
}

std::vector<engine::Task<void>> PreAssetLoader::GetTasks() {
  std::vector<engine::Task<void>> tasks;
  for (WarmUp& warmUp : WarmUps())
    tasks.push_back(LoadAsync(std::move(warmUp)));
  return tasks;
}
