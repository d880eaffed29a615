/*
 * Holds typed settings in a map in memory and moves them to and from one JSON file. Load fills the
 * map through Decode when the object is built, the getters and setters touch only the map, and
 * Save writes it out through Encode. Whatever Decode rejects ends as an exception caught in Load,
 * which sets a flag that Save reads later. The setters refuse input that could not be written and
 * read back.
 */
#include "platform/core/Prefs.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// The file: {"version": 1, "values": {"key": 3, "key2": 0.5, "key3": "text"}}. Integers stay
// JSON integers and floats are always written with a fraction or exponent, so types survive.
constexpr int kFormatVersion = 1;

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// dump() throws type_error on text that is not UTF-8, so a trial dump serves as the check. Doing
// it at set time keeps one bad string from making every later Save throw.
void RequireUtf8(std::string_view what, std::string_view text) {
  try {
    (void)json(text).dump();
  } catch (const json::type_error&) {
    throw std::invalid_argument("prefs " + std::string(what) +
                                " is not valid UTF-8: " + Quoted(text));
  }
}

// The double with the shortest decimal form that reads back as `value`, so 0.1f is stored as 0.1.
double ShortestDecimal(float value) {
  // Widening 0.1f directly would give 0.10000000149011612. The text in between is "0.1", and 32
  // characters are enough for the shortest form of any float.
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  double decimal = 0.0;
  std::from_chars(text, end, decimal);
  return decimal;
}

int DecodeInt(const std::string& key, const json& number) {
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
  // compared in its own type. Read as int64_t, 18446744073709551615 would become -1 and pass the
  // range test.
  bool fits = number.is_number_unsigned()
                  ? number.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                  : number.get<std::int64_t>() >= INT_MIN && number.get<std::int64_t>() <= INT_MAX;
  if (!fits)
    throw std::runtime_error("integer out of range for key " + Quoted(key));
  return static_cast<int>(number.get<std::int64_t>());
}

float DecodeFloat(const std::string& key, const json& number) {
  auto value = static_cast<float>(number.get<double>());
  if (!std::isfinite(value))
    throw std::runtime_error("float out of range for key " + Quoted(key));
  return value;
}

// The form of the number picks the type: 3 comes back as int, 3.0 as float. A boolean, null, array
// or object throws, which rejects the whole file and not just this key.
Value DecodeValue(const std::string& key, const json& value) {
  if (value.is_number_integer())
    return DecodeInt(key, value);
  if (value.is_number_float())
    return DecodeFloat(key, value);
  if (value.is_string())
    return value.get<std::string>();
  throw std::runtime_error("unsupported value for key " + Quoted(key) + ": " + value.dump());
}

Values Decode(const std::string& bytes) {
  json document = json::parse(bytes);
  // The object test must come first, because value() throws on other JSON types. A missing version
  // reads as 0 and is refused.
  if (!document.is_object() || document.value("version", 0) != kFormatVersion) {
    throw std::runtime_error("not a version " + std::to_string(kFormatVersion) + " prefs file");
  }
  const json& values = document.at("values");
  if (!values.is_object())
    throw std::runtime_error("'values' is not an object");
  Values decoded;
  for (const auto& [key, value] : values.items()) {
    decoded.emplace(key, DecodeValue(key, value));
  }
  return decoded;
}

std::string Encode(const Values& values) {
  nlohmann::ordered_json encoded = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    std::visit(
        [&](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            encoded[key] = ShortestDecimal(v);
          } else {
            encoded[key] = v;
          }
        },
        value);
  }
  nlohmann::ordered_json document = {{"version", kFormatVersion}, {"values", std::move(encoded)}};
  return document.dump(2) + "\n";
}

}  // namespace

Prefs::Prefs(std::filesystem::path directory) : path_(std::move(directory) / kFileName) {
  Load();
}

Prefs& Prefs::Get() {
  static Prefs prefs(Files::DataDir());
  return prefs;
}

void Prefs::Load() {
  if (!Files::Exists(path_))
    return;
  try {
    values_ = Decode(Files::ReadFile(path_));
  } catch (const std::exception& error) {
    log::Warn("preferences file {} is unreadable ({}); starting with defaults", path_.string(),
              error.what());
    values_.clear();
    fileIsCorrupt_ = true;
  }
}

template <class T>
const T* Prefs::Find(std::string_view key) const {
  auto it = values_.find(key);
  // get_if gives null for a value of another type, so to the getters a wrong type looks the same
  // as an absent key.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void Prefs::Set(std::string_view key, Value value) {
  RequireUtf8("key", key);
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
}

void Prefs::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
  // JSON output turns NaN and infinity into null, which DecodeValue refuses, so one such value
  // would cost the whole file at the next load.
  if (!std::isfinite(value)) {
    throw std::invalid_argument("prefs value for key " + Quoted(key) +
                                " is not finite: " + std::to_string(value));
  }
  Set(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  RequireUtf8("value of key " + Quoted(key), value);
  Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end())
    values_.erase(it);
}

void Prefs::DeleteAll() {
  values_.clear();
}

void Prefs::KeepCorruptCopy() const {
  if (!Files::Exists(path_))
    return;
  std::filesystem::path copy = path_;
  copy += kCorruptCopySuffix;
  Files::WriteFileAtomic(copy, Files::ReadFile(path_));
}

void Prefs::Save() {
  // The copy comes before the write, so if copying throws, the unreadable file is still in place.
  // The flag is cleared only once the write has succeeded, so a failed Save makes the copy again
  // next time.
  if (fileIsCorrupt_)
    KeepCorruptCopy();
  Files::WriteFileAtomic(path_, Encode(values_));
  fileIsCorrupt_ = false;
}

}  // namespace engine
