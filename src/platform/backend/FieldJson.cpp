/*
 * Converts document fields to JSON and back, one value at a time, with the map functions applying
 * the value functions to each entry. Going out, the type held by the variant picks the JSON form;
 * coming back, the JSON type picks the variant's type. A single bad value makes the whole map
 * conversion throw.
 */
#include "platform/backend/FieldJson.h"

namespace engine {

namespace {

constexpr const char* TIMESTAMP_KEY = "$timestamp";

[[noreturn]] void ThrowBadField(const nlohmann::json& json) {
  throw BackendError(BackendError::Code::Internal, "not a field value: " + json.dump());
}

}  // namespace

nlohmann::json FieldToJson(const FieldValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          return nullptr;
        else if constexpr (std::is_same_v<V, Timestamp>)
          return {{TIMESTAMP_KEY, v.micros}};
        else
          return v;
      },
      value);
}

FieldValue FieldFromJson(const nlohmann::json& json) {
  switch (json.type()) {
    case nlohmann::json::value_t::null:
      return std::monostate{};
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return json.get<std::int64_t>();
    case nlohmann::json::value_t::number_float:
      return json.get<double>();
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    // An object passes only as a timestamp: exactly one key with an integer value. {"$timestamp":
    // 1500000} becomes Timestamp{1500000}, while a second key or a fractional number falls through
    // to the throw.
    case nlohmann::json::value_t::object:
      if (json.size() == 1 && json.contains(TIMESTAMP_KEY) &&
          json[TIMESTAMP_KEY].is_number_integer())
        return Timestamp{json[TIMESTAMP_KEY].get<std::int64_t>()};
      break;
    default:
      break;
  }
  ThrowBadField(json);
}

nlohmann::json FieldsToJson(const FieldMap& fields) {
  // Starts as an object because a default json is null: an empty map must give {}, which
  // FieldsFromJson accepts, and not null, which it refuses.
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, value] : fields)
    json[name] = FieldToJson(value);
  return json;
}

FieldMap FieldsFromJson(const nlohmann::json& json) {
  if (!json.is_object())
    ThrowBadField(json);
  FieldMap fields;
  for (const auto& [name, value] : json.items())
    fields.emplace(name, FieldFromJson(value));
  return fields;
}

}  // namespace engine
