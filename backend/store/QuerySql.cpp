/*
 * Builds the SELECT text and its parameter list side by side. BuildQuerySql appends the clauses in
 * order, while a Builder stores each bound value and returns the placeholder to put in the text.
 * The dialect supplies the engine's spelling of placeholders and field access, so the clause logic
 * here is written once.
 */
#include "backend/store/QuerySql.h"

#include <map>

namespace backend::store {

namespace {

const char* OperatorSql(FilterOp op) {
  switch (op) {
    case FilterOp::Equal:
      return " = ";
    case FilterOp::Less:
      return " < ";
    case FilterOp::LessOrEqual:
      return " <= ";
    case FilterOp::Greater:
      return " > ";
    case FilterOp::GreaterOrEqual:
      return " >= ";
  }
  return " = ";
}

class Builder {
 public:
  explicit Builder(const SqlDialect& dialect) : dialect_(dialect) {}

  // Pushing first makes the new size the 1-based number: with two parameters already stored, this
  // value becomes number 3.
  std::string Value(const backend::Value& value) {
    sql_.params.push_back(ToScalar(value));
    return dialect_.Placeholder(static_cast<int>(sql_.params.size()), TypeOf(value));
  }

  // A collection: a plain name as a literal (which lets the partial indexes serve the query),
  // any other bound as it is.
  std::string Collection(const std::string& name) {
    if (IsPlainName(name))
      return "'" + name + "'";
    sql_.params.push_back(name);
    return dialect_.Placeholder(static_cast<int>(sql_.params.size()), ValueType::String);
  }

  std::string Integer(std::int64_t number) {
    sql_.params.emplace_back(std::in_place_type<std::int64_t>, number);
    return dialect_.Placeholder(static_cast<int>(sql_.params.size()), ValueType::Integer);
  }

  std::string Member(const std::string& field, ValueType type) {
    return dialect_.Member(Key(field), IsPlainName(field), type);
  }
  std::string IsNullValue(const std::string& field) {
    return dialect_.IsNullValue(Key(field), IsPlainName(field));
  }
  std::string Tag(const std::string& field) { return dialect_.Tag(Key(field), IsPlainName(field)); }
  std::vector<std::string> MixedOrderTerms(const std::string& field) {
    return store::MixedOrderTerms(Key(field), IsPlainName(field), dialect_);
  }

  SqlText& sql() { return sql_; }

 private:
  // A plain name as a quoted literal, any other as one parameter per distinct name.
  std::string Key(const std::string& field) {
    if (IsPlainName(field))
      return "'" + field + "'";
    // A field such as `a-b`, used in a filter and in the order, is bound once and gets the same
    // placeholder both times, so its expressions read alike.
    if (auto found = keys_.find(field); found != keys_.end())
      return found->second;
    sql_.params.push_back(field);
    std::string placeholder =
        dialect_.Placeholder(static_cast<int>(sql_.params.size()), ValueType::String);
    keys_.emplace(field, placeholder);
    return placeholder;
  }

  const SqlDialect& dialect_;
  SqlText sql_;
  std::map<std::string, std::string> keys_;
};

std::string EqualitySql(Builder& builder, const Filter& filter) {
  const ValueType type = TypeOf(filter.value);
  // In SQL `= NULL` is never true, so null needs its own test and binds no value.
  if (type == ValueType::Null)
    return builder.IsNullValue(filter.field);
  // C++ may evaluate either operand first, so the value can get a lower number than the field
  // name. The number in the placeholder, not its position in the text, ties it to its parameter.
  return builder.Member(filter.field, type) + " = " + builder.Value(filter.value);
}

}  // namespace

bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 64)
    return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    // `a1` passes and `1a` does not. No quote can get through, which is why callers may wrap the
    // name in quotes unescaped.
    if (!letter && !(digit && i > 0))
      return false;
  }
  return true;
}

std::vector<std::string> MixedOrderTerms(const std::string& key, bool literal,
                                         const SqlDialect& dialect) {
  std::vector<std::string> terms = {dialect.Tag(key, literal)};
  // Among rows with the same tag, the members of the other types are all NULL and tie, so only the
  // matching type decides, then the id.
  for (ValueType type : kOrderedTypes)
    terms.push_back(dialect.Member(key, literal, type));
  terms.push_back("id");
  return terms;
}

SqlText BuildQuerySql(const QueryPlan& plan, const SqlDialect& dialect) {
  Builder builder(dialect);
  std::string& text = builder.sql().text;
  text = "SELECT id, version, update_time, data FROM documents WHERE collection = ";
  text += builder.Collection(plan.collection);
  for (const Filter& filter : plan.equalities)
    text += " AND " + EqualitySql(builder, filter);
  // PlanQuery sets `orderType` whenever there are ranges, so the dereference holds for its plans.
  for (const Filter& range : plan.ranges)
    text += " AND " + builder.Member(range.field, *plan.orderType) + OperatorSql(range.op) +
            builder.Value(range.value);
  if (plan.orderBy) {
    const char* direction = plan.orderBy->descending ? " DESC" : " ASC";
    std::vector<std::string> terms;
    // The range conditions already leave only values of this type, so one typed term is enough.
    if (plan.orderType) {
      terms = {builder.Member(plan.orderBy->field, *plan.orderType), "id"};
    } else {
      text += " AND " + builder.Tag(plan.orderBy->field) + " IS NOT NULL";
      terms = builder.MixedOrderTerms(plan.orderBy->field);
    }
    text += " ORDER BY ";
    // The direction goes on each term, the id included, so a descending result is the exact
    // reverse of the ascending one.
    for (std::size_t i = 0; i < terms.size(); ++i)
      text += (i ? ", " : "") + terms[i] + direction;
  } else {
    text += " ORDER BY id ASC";
  }
  // A limit of 0 means no limit.
  if (plan.limit > 0)
    text += " LIMIT " + builder.Integer(plan.limit);
  return std::move(builder.sql());
}

}  // namespace backend::store
