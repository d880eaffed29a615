// The player's formations, "formation" in private storage; one default slot when there is none.
#pragma once

#include "storage/db/Defaulted.h"
#include "storage/db/JsonDB.h"
#include "storage/entity/FormationEntity.h"

class FormationRepo : public Defaulted<JsonDB<FormationEntity>> {
 public:
  static constexpr const char* FileName = "formation";
  std::string PathAttr() const override { return FileName; }

  // Slot `index`, or a new default slot (nothing saved) past the last one.
  FormationSlotEntity LoadOne(int index) const;
  // Replaces slot `index`, or appends the slot when `index` is past the last one; saves.
  void SaveOne(int index, const FormationSlotEntity& slotEntity) const;
};
