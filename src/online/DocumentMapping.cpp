/*
 * Turns one stored field value into the C++ type a record's property asks for, on behalf of the
 * templates in the header. Each conversion tests which alternative the variant holds and returns
 * its content, perhaps after a lossless or range-checked step. What is left falls through to
 * ThrowConversion, which is declared [[noreturn]], so those functions end without a return.
 */
#include "online/DocumentMapping.h"

#include <cctype>

#include <fmt/format.h>

std::string ToCamel(std::string_view str) {
  std::string camel(str);
  if (!camel.empty())
    camel[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(camel[0])));
  return camel;
}

namespace document_mapping {

namespace {

const char* KindName(const engine::FieldValue& value) {
  // Indexed by the variant's index(), so the names must keep the order of FieldValue's
  // alternatives and grow with them.
  static constexpr const char* kNames[] = {"null",     "a bool",   "an integer",
                                           "a double", "a string", "a timestamp"};
  return kNames[value.index()];
}

}  // namespace

void ThrowConversion(const std::string& field, const char* expected,
                     const engine::FieldValue& value) {
  throw FieldConversionError(
      fmt::format("フィールド \"{}\" を変換できません: {} が必要ですが {} です", field, expected,
                  KindName(value)));
}

// A logic_error, not a FieldConversionError: the record's declaration is at fault here, not the
// stored data.
void ThrowNoFieldForm(const std::string& field) {
  throw std::logic_error(fmt::format("フィールド \"{}\" は Json 型で持つこと", field));
}

std::int64_t ToInt64(const std::string& field, const engine::FieldValue& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value))
    return *integer;
  // A whole double (a number written by another client) converts too.
  if (const auto* real = std::get_if<double>(&value); real != nullptr && std::isfinite(*real) &&
                                                      std::trunc(*real) == *real &&
                                                      std::fabs(*real) < 9.2e18)
    return static_cast<std::int64_t>(*real);
  // 3.0 has been returned as 3 by now; 3.5, NaN, infinities, text and null end here, as does 1e19,
  // whose cast to int64 would be undefined.
  ThrowConversion(field, "an integer", value);
}

int ToInt(const std::string& field, const engine::FieldValue& value) {
  std::int64_t integer = ToInt64(field, value);
  // Checked while still 64 bits wide: 3000000000 is refused here, where a bare cast would silently
  // change the value.
  if (integer < std::numeric_limits<int>::min() || integer > std::numeric_limits<int>::max())
    throw FieldConversionError(
        fmt::format("フィールド \"{}\" の値 {} は int の範囲外です", field, integer));
  return static_cast<int>(integer);
}

double ToDouble(const std::string& field, const engine::FieldValue& value) {
  if (const auto* real = std::get_if<double>(&value))
    return *real;
  if (const auto* integer = std::get_if<std::int64_t>(&value))
    return static_cast<double>(*integer);
  ThrowConversion(field, "a number", value);
}

bool ToBool(const std::string& field, const engine::FieldValue& value) {
  if (const auto* flag = std::get_if<bool>(&value))
    return *flag;
  ThrowConversion(field, "a bool", value);
}

std::string ToString(const std::string& field, const engine::FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value))
    return *text;
  if (std::holds_alternative<std::monostate>(value))
    return {};
  ThrowConversion(field, "a string", value);
}

backend::Timestamp ToTimestamp(const std::string& field, const engine::FieldValue& value) {
  if (const auto* time = std::get_if<backend::Timestamp>(&value))
    return *time;
  ThrowConversion(field, "a timestamp", value);
}

}  // namespace document_mapping
