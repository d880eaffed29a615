// The text form of stored records, shared by the local documents and the backend's JSON fields:
// one line, property names as declared, integer keys quoted, vectors as {"x","y","z"}.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/json/JsonCodec.h"
#include "storage/json/JsonText.h"

template <class T>
std::string SerializeForStore(const T& value) {
  return WriteJsonText(ToJsonValue(value));
}

// No record for a blank text or a JSON null; throws JsonSyntaxError or JsonTypeError.
template <class T>
std::optional<T> DeserializeFromStore(std::string_view text) {
  if (IsBlankText(text))
    return std::nullopt;
  JsonValue json = ParseJsonText(text);
  if (json.IsNull())
    return std::nullopt;
  return FromJsonValue<T>(json);
}
