/*
 * Checks a query and sorts its filters into equalities and ranges, throwing InvalidArgument at the
 * first broken rule. Range filters of mixed types are not an error: they set a flag, which must be
 * tested before SQL is built.
 */
#include "backend/store/QueryPlan.h"

namespace backend::store {

namespace {

[[noreturn]] void Invalid(const std::string& message) {
  throw Error(Error::Code::InvalidArgument, message);
}

}  // namespace

QueryPlan PlanQuery(const Query& query) {
  if (query.collection.empty())
    Invalid("a query needs a collection");
  if (query.limit < 0)
    Invalid("a query's limit must not be negative");
  QueryPlan plan;
  plan.collection = query.collection;
  plan.limit = query.limit;
  plan.orderBy = query.orderBy;
  for (const Filter& filter : query.filters) {
    if (filter.field.empty())
      Invalid("a filter needs a field");
    if (filter.op == FilterOp::Equal) {
      plan.equalities.push_back(filter);
      continue;
    }
    // `rangeField` means something only once `ranges` has an entry, hence the first test. `n > 3`
    // with `n < 9` passes; `n > 3` with `m < 9` throws.
    if (!plan.ranges.empty() && plan.rangeField != filter.field)
      Invalid("range filters on two fields: " + plan.rangeField + ", " + filter.field);
    plan.rangeField = filter.field;
    plan.ranges.push_back(filter);
  }
  if (plan.orderBy && plan.orderBy->field.empty())
    Invalid("an order needs a field");
  if (!plan.ranges.empty()) {
    if (plan.orderBy && plan.orderBy->field != plan.rangeField)
      Invalid("the range field " + plan.rangeField + " must be the order field");
    if (!plan.orderBy)
      plan.orderBy = OrderBy{plan.rangeField, false};
    // The first range sets the type, so `n > 3` with `n < "x"` matches nothing.
    plan.orderType = TypeOf(plan.ranges.front().value);
    for (const Filter& range : plan.ranges)
      if (TypeOf(range.value) != *plan.orderType)
        plan.matchesNothing = true;
    // Null has no order: a range on it matches nothing.
    if (*plan.orderType == ValueType::Null)
      plan.matchesNothing = true;
  }
  return plan;
}

}  // namespace backend::store
