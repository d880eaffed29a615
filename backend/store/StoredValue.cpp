/*
 * Turns document fields into the JSON text the SQL engines keep, reads that text back, and turns
 * single values into the scalars that queries compare with it. Encoding goes from EncodeFields
 * through EncodeValue, where TypeOf and TypeTag pick the tag; decoding goes from DecodeFields
 * through DecodeValue, which picks the reader by that tag. EncodeValue and ToScalar share
 * SpecialDoubleText, IsPlainText and ToHex, so a query parameter has the same form as the stored
 * member. Stored text that does not fit the form ends in Corrupt, which throws Internal.
 */
#include "backend/store/StoredValue.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace backend::store {

namespace {

using nlohmann::json;

struct SpecialDouble {
  const char* text;
  double value;
};

// Read back by DecodeDouble; the texts must stay equal to those SpecialDoubleText writes, or
// stored values end as "bad double".
const SpecialDouble kSpecialDoubles[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"Infinity", std::numeric_limits<double>::infinity()},
    {"-Infinity", -std::numeric_limits<double>::infinity()},
    {"-0", -0.0},
};

// NaN, the infinities and -0 have no JSON number form that survives every engine.
const char* SpecialDoubleText(double value) {
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value > 0 ? "Infinity" : "-Infinity";
  // -0.0 == 0 holds, so only the sign bit tells the two zeros apart.
  if (value == 0 && std::signbit(value))
    return "-0";
  return nullptr;
}

// Valid UTF-8 without NUL characters (which PostgreSQL text cannot hold).
bool IsPlainText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0)
      return false;
    int extra = 0;
    std::uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // The sequence is cut off by the end of the text: a lone 0xC3 at the end gives i + 1 == size.
    if (i + extra >= text.size())
      return false;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point that needs `extra` more bytes. C0 80 decodes to 0, below 0x80, so an
    // overlong NUL is refused; so are surrogates and codes past 0x10FFFF.
    const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

// The digits ascend in ASCII as their values do, two per byte, so comparing the hex as text orders
// it like the bytes.
std::string ToHex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    // A plain char may be negative, and the shift would then index before kDigits.
    const auto b = static_cast<unsigned char>(c);
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

// Answers -1 for anything else, uppercase included, since ToHex writes only lowercase.
int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

[[noreturn]] void Corrupt(const std::string& what) {
  throw Error(Error::Code::Internal, "stored document is corrupt: " + what);
}

std::string FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0)
    Corrupt("odd hex string");
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0)
      Corrupt("bad hex digit");
    // "4f" gives 4 * 16 + 15 = 79.
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// Tag and member are chosen apart but must agree: for a string both depend on IsPlainText, so "x"
// goes with hex and "s" with the text itself.
json EncodeValue(const Value& value) {
  json member;
  const char* tag = TypeTag(TypeOf(value));
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          member = nullptr;
        } else if constexpr (std::is_same_v<T, double>) {
          if (const char* special = SpecialDoubleText(v))
            member = special;
          else
            member = v;
        } else if constexpr (std::is_same_v<T, Timestamp>) {
          member = v.micros;
        } else if constexpr (std::is_same_v<T, std::string>) {
          member = IsPlainText(v) ? json(v) : json(ToHex(v));
        } else {
          member = v;
        }
      },
      value);
  // nlohmann reads a list holding a string and value pair as an object, so 500 becomes {"i":500}.
  return json{{tag, std::move(member)}};
}

double DecodeDouble(const json& member) {
  // The tag decides the type, not the number's form, so {"d":1} reads as 1.0.
  if (member.is_number())
    return member.get<double>();
  if (member.is_string())
    for (const SpecialDouble& special : kSpecialDoubles)
      if (member.get_ref<const std::string&>() == special.text)
        return special.value;
  Corrupt("bad double");
}

std::int64_t DecodeInteger(const json& member) {
  // is_number_integer() also holds for unsigned numbers; one past INT64_MAX, such as
  // 9223372036854775808, is refused here instead of wrapping to a negative.
  if (member.is_number_integer() &&
      !(member.is_number_unsigned() &&
        member.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
    return member.get<std::int64_t>();
  Corrupt("bad integer");
}

Value DecodeValue(const json& stored) {
  // Exactly one member, so begin() below is valid and is the whole value.
  if (!stored.is_object() || stored.size() != 1)
    Corrupt("a field is not a typed value");
  const auto entry = stored.begin();
  const std::string& tag = entry.key();
  const json& member = entry.value();
  if (tag == "n")
    return std::monostate{};
  if (tag == "b" && member.is_boolean())
    return member.get<bool>();
  if (tag == "i")
    return DecodeInteger(member);
  if (tag == "d")
    return DecodeDouble(member);
  if (tag == "t")
    return Timestamp{DecodeInteger(member)};
  if (tag == "s" && member.is_string())
    return member.get<std::string>();
  if (tag == "x" && member.is_string())
    return FromHex(member.get_ref<const std::string&>());
  // A known tag whose member has the wrong JSON type, such as {"b":1}, also falls through to here.
  Corrupt("unknown value tag " + tag);
}

}  // namespace

const char* TypeTag(ValueType type) {
  switch (type) {
    case ValueType::Null:
      return "n";
    case ValueType::Bool:
      return "b";
    case ValueType::Integer:
      return "i";
    case ValueType::Double:
      return "d";
    case ValueType::Timestamp:
      return "t";
    case ValueType::String:
      return "s";
    case ValueType::Bytes:
      return "x";
  }
  return "n";
}

ValueType TypeOf(const Value& value) {
  // The numbers follow the order of the alternatives in Value. Moving or adding one there shifts
  // them without a compile error, and any index past 4 counts as a timestamp.
  switch (value.index()) {
    case 0:
      return ValueType::Null;
    case 1:
      return ValueType::Bool;
    case 2:
      return ValueType::Integer;
    case 3:
      return ValueType::Double;
    case 4:
      return IsPlainText(std::get<std::string>(value)) ? ValueType::String : ValueType::Bytes;
    default:
      return ValueType::Timestamp;
  }
}

std::string EncodeFields(const Fields& fields) {
  // Starts as an object rather than null, so empty fields give "{}", which DecodeFields accepts.
  json object = json::object();
  for (const auto& [name, value] : fields) {
    if (!IsPlainText(name))
      throw Error(Error::Code::InvalidArgument,
                  "a field name must be UTF-8 text without NUL characters");
    // Names have no hex form as string values do, hence the check above; dump() would throw on
    // invalid UTF-8.
    object[name] = EncodeValue(value);
  }
  return object.dump();
}

Fields DecodeFields(std::string_view text) {
  json object;
  try {
    object = json::parse(text);
  } catch (const json::exception& e) {
    Corrupt(e.what());
  }
  if (!object.is_object())
    Corrupt("not an object");
  Fields fields;
  for (const auto& [name, stored] : object.items())
    fields.emplace(name, DecodeValue(stored));
  return fields;
}

// Has to mirror the member EncodeValue writes: NaN becomes the text "NaN", a timestamp its
// microseconds, a string with a NUL its hex. If the two differ, queries miss stored values.
Scalar ToScalar(const Value& value) {
  return std::visit(
      [](const auto& v) -> Scalar {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>) {
          if (const char* special = SpecialDoubleText(v))
            return std::string(special);
          return v;
        } else if constexpr (std::is_same_v<T, Timestamp>) {
          return v.micros;
        } else if constexpr (std::is_same_v<T, std::string>) {
          return IsPlainText(v) ? v : ToHex(v);
        } else {
          return v;
        }
      },
      value);
}

}  // namespace backend::store
