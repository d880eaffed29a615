// Records exchanged with the backend, turned into field maps and back. A record declares its
// mapped properties once, in declaration order, in DocumentFields<Record>::Properties; the
// stored field name is the attribute's CustomName, else the property name camel-cased.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "online/TimestampConverter.h"
#include "platform/Backend.h"
#include "storage/json/StoreSerializer.h"

enum class FieldType {
  Default = 0,  // the value as it is: string, integer, double, bool or timestamp
  Json = 1,     // the value's JSON text
};

struct DocumentAttribute {
  std::string_view CustomName;
  ::FieldType FieldType = ::FieldType::Default;
  // The field never gets a default from CreateDefaultMergeAndDiffDict: the server or another
  // writer owns it.
  bool SkipCreateDefaultServerValue = false;
};

// The attribute of a field that the server or another writer owns.
inline constexpr DocumentAttribute SKIP_CREATE_DEFAULT{"", FieldType::Default, true};

template <class Record, class Member>
struct DocumentProperty {
  const char* name;
  Member Record::*member;
  DocumentAttribute attribute;
};

template <class Record, class Member>
constexpr DocumentProperty<Record, Member> DocProperty(const char* name, Member Record::*member,
                                                       DocumentAttribute attribute = {}) {
  return {name, member, attribute};
}

// Specialise with `static constexpr auto Properties = std::make_tuple(DocProperty(...), ...);`.
template <class Record>
struct DocumentFields;

// The store serializer's properties of a document record that is also kept in a local file: the
// same property names and members, in the same order.
template <class Record>
constexpr auto JsonPropertiesOfDocument() {
  return std::apply(
      [](const auto&... property) {
        return std::make_tuple(Property(property.name, property.member)...);
      },
      DocumentFields<Record>::Properties);
}

// A stored value that does not fit its property's type.
class FieldConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DefeaultMergeResult {
  engine::FieldMap Merge;
  engine::FieldMap Difference;
};

// The string with its first character lower-cased.
std::string ToCamel(std::string_view str);

namespace document_mapping {

template <class Record, class Member>
std::string FieldName(const DocumentProperty<Record, Member>& property) {
  if (!property.attribute.CustomName.empty())
    return std::string(property.attribute.CustomName);
  return ToCamel(property.name);
}

[[noreturn]] void ThrowConversion(const std::string& field, const char* expected,
                                  const engine::FieldValue& value);

// Default-kind values as stored and back.
inline engine::FieldValue ToField(int value) {
  return std::int64_t{value};
}
inline engine::FieldValue ToField(std::int64_t value) {
  return value;
}
inline engine::FieldValue ToField(double value) {
  return value;
}
inline engine::FieldValue ToField(bool value) {
  return value;
}
inline engine::FieldValue ToField(const std::string& value) {
  return value;
}
inline engine::FieldValue ToField(const backend::Timestamp& value) {
  return value;
}
template <class T>
engine::FieldValue ToField(const std::optional<T>& value) {
  return value ? ToField(*value) : engine::FieldValue{};
}

int ToInt(const std::string& field, const engine::FieldValue& value);
std::int64_t ToInt64(const std::string& field, const engine::FieldValue& value);
double ToDouble(const std::string& field, const engine::FieldValue& value);
bool ToBool(const std::string& field, const engine::FieldValue& value);
// A null string reads as empty.
std::string ToString(const std::string& field, const engine::FieldValue& value);
backend::Timestamp ToTimestamp(const std::string& field, const engine::FieldValue& value);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Member types a Default-kind field can hold; any other needs the Json kind.
template <class T>
concept FieldForm = requires(const T& value) {
  { ToField(value) } -> std::same_as<engine::FieldValue>;
};

[[noreturn]] void ThrowNoFieldForm(const std::string& field);

template <class T>
T FromField(const std::string& field, const engine::FieldValue& value) {
  if constexpr (IsOptional<T>::value) {
    if (std::holds_alternative<std::monostate>(value))
      return std::nullopt;
    return FromField<typename T::value_type>(field, value);
  } else if constexpr (std::is_same_v<T, int>) {
    return ToInt(field, value);
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return ToInt64(field, value);
  } else if constexpr (std::is_same_v<T, double>) {
    return ToDouble(field, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return ToBool(field, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ToString(field, value);
  } else {
    static_assert(std::is_same_v<T, backend::Timestamp>, "no field form for this member type");
    return ToTimestamp(field, value);
  }
}

template <class Member>
engine::FieldValue ToStoredValue(const std::string& field, const Member& value, ::FieldType type) {
  if (type == ::FieldType::Json)
    return SerializeForStore(value);
  if constexpr (FieldForm<Member>)
    return ToField(value);
  else
    ThrowNoFieldForm(field);
}

template <class Member>
Member FromStoredValue(const std::string& field, const engine::FieldValue& value) {
  if constexpr (FieldForm<Member>)
    return FromField<Member>(field, value);
  else
    ThrowNoFieldForm(field);
}

// Json kind: an absent or empty text reads as "{}".
template <class Member>
Member FromJsonField(const std::string& field, const engine::FieldValue* value) {
  std::string text = "{}";
  if (value != nullptr) {
    std::string stored = ToString(field, *value);
    if (!stored.empty())
      text = std::move(stored);
  }
  return DeserializeFromStore<Member>(text).value_or(Member{});
}

template <class Record, class Visit>
void ForEachProperty(Visit&& visit) {
  std::apply([&](const auto&... property) { (visit(property), ...); },
             DocumentFields<Record>::Properties);
}

}  // namespace document_mapping

// The record as a field map. With `targetFields`, only the fields it names.
template <class T>
engine::FieldMap ToDictinary(const T& instance,
                             const std::optional<std::vector<std::string>>& targetFields = {}) {
  engine::FieldMap dict;
  document_mapping::ForEachProperty<T>([&](const auto& property) {
    std::string name = document_mapping::FieldName(property);
    if (targetFields &&
        std::find(targetFields->begin(), targetFields->end(), name) == targetFields->end())
      return;
    dict[name] = document_mapping::ToStoredValue(name, instance.*(property.member),
                                                 property.attribute.FieldType);
  });
  return dict;
}

// A record from a document's fields: absent fields keep the constructor's values, unknown
// fields are ignored. Throws FieldConversionError for a value that does not fit its property,
// JsonSyntaxError or JsonTypeError for a malformed Json-kind field.
template <class T>
T ToDocument(const engine::FieldMap& dict) {
  T record{};
  document_mapping::ForEachProperty<T>([&](const auto& property) {
    using Member = std::remove_cvref_t<decltype(record.*(property.member))>;
    std::string name = document_mapping::FieldName(property);
    auto found = dict.find(name);
    const engine::FieldValue* value = found == dict.end() ? nullptr : &found->second;
    if (property.attribute.FieldType == FieldType::Json)
      record.*(property.member) = document_mapping::FromJsonField<Member>(name, value);
    else if (value != nullptr)
      record.*(property.member) = document_mapping::FromStoredValue<Member>(name, *value);
  });
  return record;
}

// `Merge`: the server's document completed with defaults for its missing fields; `Difference`:
// just those defaults, to be written back. Skipped and unknown fields are in neither.
template <class T>
DefeaultMergeResult CreateDefaultMergeAndDiffDict(const engine::FieldMap& dict) {
  const T defaults{};
  DefeaultMergeResult result;
  document_mapping::ForEachProperty<T>([&](const auto& property) {
    if (property.attribute.SkipCreateDefaultServerValue)
      return;
    std::string name = document_mapping::FieldName(property);
    if (auto found = dict.find(name); found != dict.end()) {
      result.Merge[name] = found->second;
      return;
    }
    engine::FieldValue value = property.attribute.FieldType == FieldType::Json
                                   ? engine::FieldValue{std::string("{}")}
                                   : document_mapping::ToStoredValue(
                                         name, defaults.*(property.member), FieldType::Default);
    result.Merge[name] = value;
    result.Difference[name] = value;
  });
  return result;
}
