/*
 * Converts JsonValue trees to compact text and back. For writing, Write visits a value with a
 * Writer, which appends to one shared string and calls Write again for array items and object
 * members. For reading, nlohmann::json checks the syntax and FromParsed copies its tree into a
 * JsonValue. The ordered_json variant is needed because plain json would sort members by name and
 * lose their order.
 */
#include "storage/json/JsonText.h"

#include <nlohmann/json.hpp>

#include "storage/json/JsonNumber.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void WriteString(const std::string& text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and pass the
    // test below 0x20 as a control character.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // JSON does not allow raw control characters in strings. Those without a short escape get
        // the four-digit form, so 0x1F ends in 1 from the high half and f from the low half. Bytes
        // from 0x80 up are copied as they are, which keeps UTF-8 text intact.
        if (byte < 0x20) {
          out += "\\u00";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Declared ahead because Writer and Write call each other.
void Write(const JsonValue& value, std::string& out);

struct Writer {
  // A reference, so the const call operators can still append to the caller's string.
  std::string& out;
  void operator()(std::monostate) const { out += "null"; }
  void operator()(bool value) const { out += value ? "true" : "false"; }
  void operator()(std::int64_t value) const { out += std::to_string(value); }
  void operator()(double value) const { out += FormatDouble(value); }
  void operator()(JsonSingle value) const { out += FormatSingle(value.value); }
  void operator()(const std::string& value) const { WriteString(value, out); }
  void operator()(const JsonArray& items) const {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0)
        out += ',';
      Write(items[i], out);
    }
    out += ']';
  }
  void operator()(const JsonObject& members) const {
    out += '{';
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (i > 0)
        out += ',';
      WriteString(members[i].name, out);
      out += ':';
      Write(members[i].value, out);
    }
    out += '}';
  }
};

void Write(const JsonValue& value, std::string& out) {
  value.Visit(Writer{out});
}

JsonValue FromParsed(const nlohmann::ordered_json& json) {
  using Type = nlohmann::ordered_json::value_t;
  switch (json.type()) {
    case Type::boolean:
      return json.get<bool>();
    case Type::number_integer:
      return json.get<std::int64_t>();
    case Type::number_unsigned: {
      auto value = json.get<std::uint64_t>();
      // The parser delivers non-negative integers as unsigned, so an ordinary 5 passes through
      // here and becomes a signed 64-bit integer. Anything above 9223372036854775807 would not fit
      // and becomes a double, which may round it and which the integer codecs refuse.
      if (value > static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<double>(value);
      return static_cast<std::int64_t>(value);
    }
    case Type::number_float:
      return json.get<double>();
    case Type::string:
      return json.get<std::string>();
    case Type::array: {
      JsonArray items;
      items.reserve(json.size());
      for (const auto& item : json)
        items.push_back(FromParsed(item));
      return items;
    }
    case Type::object: {
      JsonObject members;
      members.reserve(json.size());
      for (const auto& [name, member] : json.items())
        members.push_back({name, FromParsed(member)});
      return members;
    }
    // JSON null ends up here; the remaining library types do not result from parsing text.
    default:
      return nullptr;
  }
}

}  // namespace

std::string WriteJsonText(const JsonValue& value) {
  std::string out;
  Write(value, out);
  return out;
}

JsonValue ParseJsonText(std::string_view text) {
  // substr shortens the count when the text has fewer than three bytes, so short or empty input
  // simply does not match.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  try {
    return FromParsed(nlohmann::ordered_json::parse(text));
  } catch (const nlohmann::json::exception& error) {
    // Rethrown as the store's own type, so callers need not know the parsing library.
    throw JsonSyntaxError(error.what());
  }
}

bool IsBlankText(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  // Empty text, or a lone byte-order mark, also counts as blank, though ParseJsonText would throw
  // for it.
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}
