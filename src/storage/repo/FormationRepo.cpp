/*
 * Loads and saves one formation slot by way of the whole record; a negative index is refused
 * before anything is read.
 */
#include "storage/repo/FormationRepo.h"

#include <stdexcept>
#include <string>

namespace {

void RequireNotNegative(int index) {
  if (index < 0)
    throw std::out_of_range("formation slot " + std::to_string(index) + " is negative");
}

}  // namespace

FormationSlotEntity FormationRepo::LoadOne(int index) const {
  RequireNotNegative(index);
  FormationEntity formation = LoadRecord();
  if (static_cast<std::size_t>(index) < formation.Slots.size())
    return formation.Slots[static_cast<std::size_t>(index)];
  return FormationSlotEntity{};
}

void FormationRepo::SaveOne(int index, const FormationSlotEntity& slotEntity) const {
  RequireNotNegative(index);
  FormationEntity formation = LoadRecord();
  // An index past the end appends one slot without filling the gap: with 2 slots saved, index 5 is
  // stored at 2.
  if (static_cast<std::size_t>(index) < formation.Slots.size())
    formation.Slots[static_cast<std::size_t>(index)] = slotEntity;
  else
    formation.Slots.push_back(slotEntity);
  Save(formation);
}
