// A query checked and split into what both engines turn into SQL.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/protocol/Value.h"
#include "backend/store/StoredValue.h"

namespace backend::store {

struct QueryPlan {
  std::string collection;
  std::vector<Filter> equalities;
  // Range filters, all on `rangeField`.
  std::vector<Filter> ranges;
  std::string rangeField;
  std::optional<OrderBy> orderBy;
  // The type the order field is compared in: the range filters' type when there are range
  // filters; otherwise documents sort by type first, then by value (see kOrderedTypes).
  std::optional<ValueType> orderType;
  // True when range filters of different types leave nothing to match.
  bool matchesNothing = false;
  int limit = 0;
};

// InvalidArgument for an empty collection, a negative limit, an empty field name, range filters
// on two fields, or range filters on another field than the order field.
QueryPlan PlanQuery(const Query& query);

}  // namespace backend::store
