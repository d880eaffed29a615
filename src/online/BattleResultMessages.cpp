/*
 * Turns the backend's battle answer into a BattleResultResponse: text is parsed and handed back to
 * FromResult, which reads the two numbers from the object by name.
 */
#include "online/BattleResultMessages.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower needs a non-negative value, which a plain char may not be.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// A value of null or 5.0 throws; only a missing name gives 0.
int IntMember(const nlohmann::json& object, std::string_view name) {
  for (const auto& [key, value] : object.items()) {
    if (!SameIgnoringCase(key, name))
      continue;
    if (!value.is_number_integer())
      throw std::invalid_argument("battleFinish の応答の " + key + " が整数ではありません。");
    return value.get<int>();
  }
  return 0;
}

}  // namespace

BattleResultResponse BattleResultResponse::Parse(std::string_view json) {
  // The false turns off parse exceptions; bad text gives a discarded value instead.
  nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded())
    throw std::invalid_argument("battleFinish の応答が JSON ではありません。");
  return FromResult(parsed);
}

BattleResultResponse BattleResultResponse::FromResult(const nlohmann::json& result) {
  if (result.is_string())
    return Parse(result.get<std::string>());
  if (!result.is_object())
    throw std::invalid_argument("battleFinish の応答がオブジェクトではありません。");
  return {IntMember(result, "Rank"), IntMember(result, "Gold")};
}
