// Turns a checked query into one SELECT for either engine. Collection and field names never
// enter the SQL text except when they are plain identifiers (letters, digits, "_"), which keeps
// the expressions the same as those of the indexes; every other name, and every value, is a
// bound parameter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend/store/QueryPlan.h"
#include "backend/store/StoredValue.h"

namespace backend::store {

// A SQL text and the values of its numbered parameters (1, 2, … in order).
struct SqlText {
  std::string text;
  std::vector<Scalar> params;
};

// How one engine spells the pieces of a query.
class SqlDialect {
 public:
  virtual ~SqlDialect() = default;
  // The placeholder of parameter `index` (1-based) holding a value of `type` (a field name
  // when `type` is String and the parameter names a field).
  virtual std::string Placeholder(int index, ValueType type) const = 0;
  // The field's value as a SQL scalar when it has `type`, NULL otherwise. `key` is either a
  // quoted literal of a plain name or a placeholder.
  virtual std::string Member(const std::string& key, bool literal, ValueType type) const = 0;
  // True when the field holds null.
  virtual std::string IsNullValue(const std::string& key, bool literal) const = 0;
  // The tag of the field's type ("b", "i", …), NULL when the field is missing.
  virtual std::string Tag(const std::string& key, bool literal) const = 0;
  // A boolean constant as Member(…, Bool) yields it.
  virtual std::string BoolLiteral(bool value) const = 0;
};

// True for names that may appear in SQL text: [A-Za-z_][A-Za-z0-9_]*, at most 64 characters.
bool IsPlainName(std::string_view name);

// The ORDER BY terms of an order over a field of any type: its tag, then its value as each
// type, then the id (used by the queries and the indexes alike).
std::vector<std::string> MixedOrderTerms(const std::string& key, bool literal,
                                         const SqlDialect& dialect);

// SELECT id, version, update_time, data FROM documents WHERE … ORDER BY … LIMIT …
// (the plan must not be `matchesNothing`).
SqlText BuildQuerySql(const QueryPlan& plan, const SqlDialect& dialect);

}  // namespace backend::store
