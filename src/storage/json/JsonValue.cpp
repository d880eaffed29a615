/*
 * Finds object members by name, shortens values for messages and builds the path carried by a type
 * error.
 */
#include "storage/json/JsonValue.h"

#include "storage/json/JsonText.h"

const JsonValue* JsonValue::Find(std::string_view name) const {
  const auto* members = As<JsonObject>();
  if (members == nullptr)
    return nullptr;
  // A linear search in which the first match wins. The result points into this value and is valid
  // only while the object stays unchanged.
  for (const auto& member : *members)
    if (member.name == name)
      return &member.value;
  return nullptr;
}

std::string JsonValue::Describe(std::size_t maxLength) const {
  std::string text = WriteJsonText(*this);
  if (text.size() > maxLength)
    text = text.substr(0, maxLength) + "...";
  return text;
}

JsonTypeError::JsonTypeError(std::string reason, std::string where)
    : std::runtime_error(where.empty() ? reason : where + ": " + reason),
      reason_(std::move(reason)),
      where_(std::move(where)) {}

JsonTypeError JsonTypeError::Within(const std::string& step) const {
  std::string path = step;
  // An index joins without a dot: "Crafts" around "[0].CraftItems" gives "Crafts[0].CraftItems".
  if (!where_.empty())
    path += (where_.front() == '[' ? "" : ".") + where_;
  // Built from the bare reason, because what() already contains the old path and would repeat it.
  return JsonTypeError(reason_, path);
}
