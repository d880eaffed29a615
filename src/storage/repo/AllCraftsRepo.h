// The player's fortress slots, "all_crafts" in private storage. Written one slot at a time; a
// missing document reads as one default fortress.
#pragma once

#include "storage/db/JsonDB.h"
#include "storage/entity/CraftEntity.h"

class AllCraftsRepo : public JsonDB<AllCraftsEntity> {
 public:
  static constexpr int FIRST_INDEX = 0;
  const std::string fileName = "all_crafts";

  std::string PathAttr() const override { return fileName; }

  // Fortress `index`; throws std::out_of_range naming the index outside the list.
  CraftEntity LoadCraft(int index) const;
  // Puts `craftEntity` at the existing slot `index` and saves all slots.
  void UpdateCraft(int index, const CraftEntity& craftEntity) const;
  // Appends `craftEntity`, saves, and returns its index.
  int AddCraft(const CraftEntity& craftEntity) const;
  // Refused: always throws std::logic_error. Save through a slot index.
  void Save(const AllCraftsEntity& entity) const override;

 private:
  AllCraftsEntity LoadOrDefault() const;
};
