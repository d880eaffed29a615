// Document fields in their stored JSON form: plain JSON values, a timestamp as
// {"$timestamp": microseconds}.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/Backend.h"

namespace engine {

nlohmann::json FieldToJson(const FieldValue& value);
// Throws BackendError (Internal) for a value no field can hold (an array, an unknown object).
FieldValue FieldFromJson(const nlohmann::json& json);

nlohmann::json FieldsToJson(const FieldMap& fields);
// Throws BackendError (Internal) when `json` is not an object of field values.
FieldMap FieldsFromJson(const nlohmann::json& json);

}  // namespace engine
