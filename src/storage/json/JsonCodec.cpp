/*
 * Reads JSON scalars into C++ values and throws a JsonTypeError when the kind does not fit.
 * Booleans, strings and integers must match the stored kind exactly, so 4.0 is refused as an
 * integer, while float and double take any numeric kind or one of three strings for non-finite
 * numbers.
 */
#include "storage/json/JsonCodec.h"

#include <cmath>

namespace {

// Text parses to integers or doubles; the single case serves values that the float codec built in
// memory. Wide integers can lose digits: 16777217 read as a float becomes 16777216.
template <class Number>
std::optional<Number> NumberOf(const JsonValue& json) {
  if (const auto* integer = json.As<std::int64_t>())
    return static_cast<Number>(*integer);
  if (const auto* real = json.As<double>())
    return static_cast<Number>(*real);
  if (const auto* single = json.As<JsonSingle>())
    return static_cast<Number>(single->value);
  return std::nullopt;
}

// The strings that non-finite numbers are written as.
template <class Number>
std::optional<Number> NonFiniteOf(const JsonValue& json) {
  const auto* text = json.As<std::string>();
  if (text == nullptr)
    return std::nullopt;
  if (*text == "NaN")
    return std::numeric_limits<Number>::quiet_NaN();
  if (*text == "Infinity")
    return std::numeric_limits<Number>::infinity();
  if (*text == "-Infinity")
    return -std::numeric_limits<Number>::infinity();
  return std::nullopt;
}

template <class Number>
Number ReadReal(const JsonValue& json) {
  if (auto number = NumberOf<Number>(json))
    return *number;
  // An infinity is written as the quoted text "Infinity" and so comes back as a string, which is
  // turned into a number again here.
  if (auto number = NonFiniteOf<Number>(json))
    return *number;
  ThrowJsonTypeError("a number", json);
}

}  // namespace

void ThrowJsonTypeError(const char* expected, const JsonValue& json) {
  throw JsonTypeError(std::string("expected ") + expected + ", got " + json.Describe());
}

bool JsonCodec<bool>::Read(const JsonValue& json) {
  if (const auto* value = json.As<bool>())
    return *value;
  ThrowJsonTypeError("true or false", json);
}

std::int64_t JsonCodec<std::int64_t>::Read(const JsonValue& json) {
  if (const auto* value = json.As<std::int64_t>())
    return *value;
  ThrowJsonTypeError("an integer", json);
}

int JsonCodec<int>::Read(const JsonValue& json) {
  const auto* value = json.As<std::int64_t>();
  // The null test must come first because the range tests dereference the pointer. 2147483648 fits
  // the stored 64-bit integer but is refused here instead of wrapping.
  if (value == nullptr || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max())
    ThrowJsonTypeError("a 32-bit integer", json);
  return static_cast<int>(*value);
}

float JsonCodec<float>::Read(const JsonValue& json) {
  return ReadReal<float>(json);
}

double JsonCodec<double>::Read(const JsonValue& json) {
  return ReadReal<double>(json);
}

std::string JsonCodec<std::string>::Read(const JsonValue& json) {
  if (const auto* value = json.As<std::string>())
    return *value;
  ThrowJsonTypeError("a string", json);
}

int ParseIntegerKey(const std::string& key) {
  int value = 0;
  auto result = std::from_chars(key.data(), key.data() + key.size(), value);
  // from_chars stops at the first character it cannot use, so the end position is checked as well:
  // "12a" would otherwise pass as 12. An empty key, a leading plus or space, and a value beyond
  // int are refused too.
  if (result.ec != std::errc() || result.ptr != key.data() + key.size())
    throw JsonTypeError("expected an integer key, got \"" + key + "\"");
  return value;
}
