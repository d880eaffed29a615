/*
 * Turns floats and doubles into text that reads back as the same value. Non-finite values are
 * handled first, then the digits are chosen, and last a fraction is added where the text would
 * look like an integer.
 */
#include "storage/json/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// Non-finite numbers are written as JSON strings, so a document always stays readable.
std::string NonFinite(double value) {
  if (std::isnan(value))
    return "\"NaN\"";
  return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
}

std::string WithFractionalDigit(std::string text) {
  // Without the suffix, 4 would parse as an integer instead of a real. Text with an exponent is
  // left alone, since "1e+20.0" is not a valid number.
  if (text.find_first_of(".en") == std::string::npos)
    text += ".0";
  return text;
}

std::string SingleWithPrecision(float value, int precision) {
  char buffer[32];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  return std::string(buffer, result.ptr);
}

bool ReadsBackAs(const std::string& text, float value) {
  float parsed = 0.0f;
  auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  return result.ec == std::errc() && parsed == value;
}

}  // namespace

std::string FormatSingle(float value) {
  if (!std::isfinite(value))
    return NonFinite(value);
  // Nine significant digits identify any single, but seven often do and read better: 0.1f stays
  // 0.1, while 5.57407141f cut to 5.574071 reads back as a neighbouring value and needs all nine.
  std::string text = SingleWithPrecision(value, 7);
  if (!ReadsBackAs(text, value))
    text = SingleWithPrecision(value, 9);
  return WithFractionalDigit(std::move(text));
}

std::string FormatDouble(double value) {
  if (!std::isfinite(value))
    return NonFinite(value);
  // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so the
  // conversion cannot run out of room.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return WithFractionalDigit(std::string(buffer, result.ptr));
}
