// A JSON value of the store: what a document parses into and what a record is written as.
// Objects keep their member order; singles and doubles are told apart so each is written in its
// own precision.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

class JsonValue;
struct JsonMember;
using JsonArray = std::vector<JsonValue>;
using JsonObject = std::vector<JsonMember>;

// A single-precision number, written with the digits a single needs.
struct JsonSingle {
  float value = 0.0f;
};

class JsonValue {
 public:
  JsonValue() = default;
  JsonValue(std::nullptr_t) {}                                  // NOLINT: JSON null
  JsonValue(bool value) : value_(value) {}                      // NOLINT
  JsonValue(std::int64_t value) : value_(value) {}              // NOLINT
  JsonValue(int value) : value_(std::int64_t{value}) {}         // NOLINT
  JsonValue(double value) : value_(value) {}                    // NOLINT
  JsonValue(JsonSingle value) : value_(value) {}                // NOLINT
  JsonValue(std::string value) : value_(std::move(value)) {}    // NOLINT
  JsonValue(const char* value) : value_(std::string(value)) {}  // NOLINT
  JsonValue(JsonArray value) : value_(std::move(value)) {}      // NOLINT
  JsonValue(JsonObject value) : value_(std::move(value)) {}     // NOLINT

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  template <class Alternative>
  const Alternative* As() const {
    return std::get_if<Alternative>(&value_);
  }
  // The member named `name` of an object, or nullptr (also for a non-object).
  const JsonValue* Find(std::string_view name) const;

  // The value as compact JSON text, cut to about `maxLength` characters; for error messages.
  std::string Describe(std::size_t maxLength = 40) const;

  template <class Visitor>
  decltype(auto) Visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), value_);
  }

 private:
  std::variant<std::monostate, bool, std::int64_t, double, JsonSingle, std::string, JsonArray,
               JsonObject>
      value_;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// A JSON value that does not fit the record it is read into. where() is the property path
// ("CraftItems[0].Id"), reason() what was wrong ("expected an integer, got \"abc\"").
class JsonTypeError : public std::runtime_error {
 public:
  explicit JsonTypeError(std::string reason, std::string where = {});
  // The same error seen from one level up: `step` is a property name or "[index]".
  JsonTypeError Within(const std::string& step) const;
  const std::string& where() const { return where_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
  std::string where_;
};
