// A store whose missing document reads as a freshly constructed record.
#pragma once

#include <optional>

template <class Store>
class Defaulted : public Store {
 public:
  using Record = typename Store::Record;

  // Never empty: the stored record, or Record{} when there is none.
  std::optional<Record> Load() const override { return Store::Load().value_or(Record{}); }
  Record LoadRecord() const { return *Load(); }
};
