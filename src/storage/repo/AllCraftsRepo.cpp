/*
 * Works on single fortress slots by loading the whole list, changing one entry and writing
 * everything back. The saves name JsonDB::Save explicitly, because this class's own Save throws.
 */
#include "storage/repo/AllCraftsRepo.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// The sign is tested before the cast, which would turn -1 into a huge unsigned number.
std::size_t CheckedSlot(const AllCraftsEntity& all, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= all.Crafts.size())
    throw std::out_of_range(
        fmt::format("fortress slot {} is outside the {} saved slots", index, all.Crafts.size()));
  return static_cast<std::size_t>(index);
}

}  // namespace

CraftEntity AllCraftsRepo::LoadCraft(int index) const {
  AllCraftsEntity all = LoadOrDefault();
  return all.Crafts[CheckedSlot(all, index)];
}

void AllCraftsRepo::UpdateCraft(int index, const CraftEntity& craftEntity) const {
  AllCraftsEntity all = LoadOrDefault();
  all.Crafts[CheckedSlot(all, index)] = craftEntity;
  JsonDB::Save(all);
}

int AllCraftsRepo::AddCraft(const CraftEntity& craftEntity) const {
  AllCraftsEntity all = LoadOrDefault();
  all.Crafts.push_back(craftEntity);
  JsonDB::Save(all);
  // With only the default fortress loaded, the first added one gets index 1.
  return static_cast<int>(all.Crafts.size()) - 1;
}

void AllCraftsRepo::Save(const AllCraftsEntity&) const {
  throw std::logic_error("このメソッドは使用してはいけません。必ず indexを渡して保存すること");
}

AllCraftsEntity AllCraftsRepo::LoadOrDefault() const {
  return Load().value_or(AllCraftsEntity{});
}
