/*
 * Judges JSON texts, UTF-8 strings and sets of fields. Malformed input is reported through the
 * result: a message, false or npos, so the caller decides how to refuse it. The JSON checks share
 * one parse that does not throw and then look only at the shape they need; the fortress check also
 * walks the pieces and crystals and stops at the first problem. Nothing is kept between calls, so
 * their order does not matter.
 */
#include "backend/core/Validation.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "backend/core/KnownBlockIds.h"

namespace backend {

namespace {

using nlohmann::json;

std::optional<json> ParseJson(std::string_view text) {
  // With exceptions off, a syntax error comes back as a discarded value; nullopt keeps callers
  // from taking it for a JSON value.
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded())
    return std::nullopt;
  return parsed;
}

// A position {"x","y","z"}; absent members keep their default.
bool IsPosition(const json& position) {
  if (!position.is_object())
    return false;
  for (const char* axis : {"x", "y", "z"}) {
    auto it = position.find(axis);
    if (it != position.end() && !(it->is_number() && std::isfinite(it->get<double>())))
      return false;
  }
  return true;
}

std::string PiecesProblem(const json& pieces) {
  if (!pieces.is_array())
    return "\"CraftItems\" is not an array";
  // Tested before the walk, so an oversized array costs no per-piece work: 500 pieces pass, 501
  // are refused.
  if (pieces.size() > kMaxFortressPieces)
    return fmt::format("the fortress has {} pieces, at most {} are allowed", pieces.size(),
                       kMaxFortressPieces);
  for (const json& piece : pieces) {
    if (!piece.is_object())
      return "a piece is not an object";
    auto id = piece.find("Id");
    if (id != piece.end() && !id->is_number_integer())
      return "a piece's \"Id\" is not an integer";
    // A piece without "Id" is checked as block 0, so it passes only when 0 is a known id.
    const long long blockId = id == piece.end() ? 0 : id->get<long long>();
    if (!IsKnownBlockId(blockId))
      return fmt::format("unknown block id {}", blockId);
    auto position = piece.find("Position");
    if (position != piece.end() && !IsPosition(*position))
      return "a piece's \"Position\" is not a position";
  }
  return {};
}

}  // namespace

std::string FortressTextProblem(std::string_view text) {
  std::optional<json> craft = ParseJson(text);
  if (!craft || !craft->is_object())
    return "the fortress is not a JSON object";
  if (auto pieces = craft->find("CraftItems"); pieces != craft->end()) {
    if (std::string problem = PiecesProblem(*pieces); !problem.empty())
      return problem;
  }
  if (auto crystals = craft->find("MiniCrystals"); crystals != craft->end()) {
    if (!crystals->is_array())
      return "\"MiniCrystals\" is not an array";
    for (const json& crystal : *crystals)
      if (!IsPosition(crystal))
        return "a mini crystal is not a position";
  }
  return {};
}

bool IsJsonObjectText(std::string_view text) {
  std::optional<json> parsed = ParseJson(text);
  return parsed && parsed->is_object();
}

bool IsJsonStringArrayText(std::string_view text) {
  std::optional<json> parsed = ParseJson(text);
  if (!parsed || !parsed->is_array())
    return false;
  for (const json& item : *parsed)
    if (!item.is_string())
      return false;
  return true;
}

// Walks one code point at a time: the lead byte tells how many continuation bytes follow and the
// smallest code that needs that length. The bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9, and
// count as one.
std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t min = 0;
    if (lead < 0x80) {
      extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      min = 0x10000;
    } else {
      return std::string_view::npos;
    }
    // Refuses a sequence cut off by the end of the text before the loop below would read past it.
    if (i + extra >= text.size() && extra > 0)
      return std::string_view::npos;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return std::string_view::npos;
      code = (code << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below its minimum of 0x80), codes past the
    // Unicode range and UTF-16 surrogates.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return std::string_view::npos;
    i += extra + 1;
  }
  return count;
}

std::size_t EncodedSize(const Fields& fields) {
  json encoded = json::object();
  for (const auto& [name, value] : fields) {
    json& slot = encoded[name];
    std::visit(
        [&slot](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Null fields count as the four bytes of null, and every timestamp as the same 27
          // characters plus quotes, whatever its value.
          if constexpr (std::is_same_v<T, std::monostate>)
            slot = nullptr;
          else if constexpr (std::is_same_v<T, Timestamp>)
            slot = "0000-00-00T00:00:00.000000Z";
          else
            slot = v;
        },
        value);
  }
  // Invalid UTF-8 is replaced, where the default handler would throw. One null field "a" encodes
  // as {"a":null}, 10 bytes.
  return encoded.dump(-1, ' ', false, json::error_handler_t::replace).size();
}

}  // namespace backend
