// The cached battle history, "battle_history" in private storage: a list of history documents
// (Doc, with its JsonFields); an empty list when there is none.
#pragma once

#include <vector>

#include "storage/db/Defaulted.h"
#include "storage/db/JsonDB.h"

template <class Doc>
class BattleHistoryRepo : public Defaulted<JsonDB<std::vector<Doc>>> {
 public:
  static constexpr const char* FileName = "battle_history";
  std::string PathAttr() const override { return FileName; }
};
