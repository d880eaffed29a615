// Converters between C++ values and JSON values of the store. A record is converted through its
// property table, JsonFields<Record>::Properties, so every record kind shares one reader and one
// writer. Reading a property present in the JSON replaces the constructor's value whole; an absent
// property keeps it.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "storage/json/JsonValue.h"

// Selects the reader and writer of a C++ type at compile time. ToJsonValue and FromJsonValue go to
// the JsonCodec specialization of T; containers call back into them for their elements, and a
// record walks its JsonFields table, so nested data is converted recursively. A type without a
// specialization or a table does not compile. On reading, FromJsonValueAt adds one step to the
// path of a type error at each level, so the error that reaches the outermost caller says where
// the bad value lies.
template <class T>
struct JsonCodec;

template <class T>
JsonValue ToJsonValue(const T& value) {
  return JsonCodec<T>::Write(value);
}

template <class T>
T FromJsonValue(const JsonValue& json) {
  return JsonCodec<T>::Read(json);
}

// One stored property of a record: its name in the JSON, the member that holds it and the
// converter that reads and writes it (by default the member type's JsonCodec).
template <class Record, class Member, class Codec = JsonCodec<Member>>
struct JsonProperty {
  // Held as a bare pointer, so the text must outlive the table; string literals do.
  const char* name;
  Member Record::*member;
};

template <class Record, class Member>
constexpr JsonProperty<Record, Member> Property(const char* name, Member Record::*member) {
  return {name, member};
}

// A property read and written by `Codec` (static Write and Read) instead of the member's codec.
template <class Codec, class Record, class Member>
constexpr JsonProperty<Record, Member, Codec> Property(const char* name, Member Record::*member) {
  return {name, member};
}

// A computed property: written from `getter`, ignored on reading.
template <class Record, class Value>
struct JsonWrittenProperty {
  const char* name;
  Value (Record::*getter)() const;
};

template <class Record, class Value>
constexpr JsonWrittenProperty<Record, Value> WrittenProperty(const char* name,
                                                             Value (Record::*getter)() const) {
  return {name, getter};
}

// Specialise with `static constexpr auto Properties = std::make_tuple(Property(...), ...);`.
template <class Record>
struct JsonFields;

// JsonFields is only declared for types in general, so for a type without a table this expression
// is invalid and the concept is false, not a compile error.
template <class T>
concept JsonRecord = requires {
  JsonFields<T>::Properties;
};

// Being noreturn lets a reader end on this call without a return statement after it.
[[noreturn]] void ThrowJsonTypeError(const char* expected, const JsonValue& json);

template <>
struct JsonCodec<JsonValue> {
  static JsonValue Write(const JsonValue& value) { return value; }
  static JsonValue Read(const JsonValue& json) { return json; }
};

template <>
struct JsonCodec<bool> {
  static JsonValue Write(bool value) { return value; }
  static bool Read(const JsonValue& json);
};

template <>
struct JsonCodec<int> {
  static JsonValue Write(int value) { return value; }
  static int Read(const JsonValue& json);
};

template <>
struct JsonCodec<std::int64_t> {
  static JsonValue Write(std::int64_t value) { return value; }
  static std::int64_t Read(const JsonValue& json);
};

template <>
struct JsonCodec<float> {
  // The JsonSingle tag makes the text writer use FormatSingle. Stored as a double, 0.1f would come
  // out as 0.10000000149011612.
  static JsonValue Write(float value) { return JsonSingle{value}; }
  static float Read(const JsonValue& json);
};

template <>
struct JsonCodec<double> {
  static JsonValue Write(double value) { return value; }
  static double Read(const JsonValue& json);
};

template <>
struct JsonCodec<std::string> {
  static JsonValue Write(const std::string& value) { return value; }
  static std::string Read(const JsonValue& json);
};

// Reads `json` as T; a failure is reported one level down, at `step`.
template <class T, class Codec = JsonCodec<T>>
T FromJsonValueAt(const JsonValue& json, const std::string& step) {
  try {
    return Codec::Read(json);
  } catch (const JsonTypeError& error) {
    // Each enclosing level puts its own step in front. A bad z in the third piece of a CraftEntity
    // grows from "z" through "Position.z" and "[2].Position.z" to "CraftItems[2].Position.z".
    throw error.Within(step);
  }
}

template <class T>
struct JsonCodec<std::optional<T>> {
  static JsonValue Write(const std::optional<T>& value) {
    // An empty optional is written as null, not left out, so the property still appears in the
    // text.
    return value ? ToJsonValue(*value) : JsonValue(nullptr);
  }
  static std::optional<T> Read(const JsonValue& json) {
    // Null empties the optional, whereas an absent property never gets here and keeps the
    // constructor's value.
    if (json.IsNull())
      return std::nullopt;
    return FromJsonValue<T>(json);
  }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static JsonValue Write(const std::vector<T>& values) {
    JsonArray items;
    items.reserve(values.size());
    for (const auto& value : values)
      items.push_back(ToJsonValue(value));
    return items;
  }
  static std::vector<T> Read(const JsonValue& json) {
    const auto* items = json.As<JsonArray>();
    if (items == nullptr)
      ThrowJsonTypeError("an array", json);
    std::vector<T> values;
    values.reserve(items->size());
    // One unreadable element fails the whole array; none are skipped, so indexes in the result
    // match those in the JSON.
    for (std::size_t i = 0; i < items->size(); ++i)
      values.push_back(FromJsonValueAt<T>((*items)[i], "[" + std::to_string(i) + "]"));
    return values;
  }
};

// Map keys: text as it is, integers as quoted decimals.
int ParseIntegerKey(const std::string& key);

// Names in a JSON object are text, so a map key needs its own conversion. A map with another key
// type needs a further specialization of this template.
template <class Key>
struct JsonKey;

template <>
struct JsonKey<std::string> {
  static std::string Write(const std::string& key) { return key; }
  static std::string Read(const std::string& key) { return key; }
};

template <>
struct JsonKey<int> {
  static std::string Write(int key) { return std::to_string(key); }
  static int Read(const std::string& key) { return ParseIntegerKey(key); }
};

template <class Key, class T>
struct JsonCodec<std::map<Key, T>> {
  static JsonValue Write(const std::map<Key, T>& values) {
    JsonObject members;
    members.reserve(values.size());
    // Members come out in the map's key order: integer keys by value (3, 4, 1001), string keys by
    // character, which puts "1_10" before "1_2".
    for (const auto& [key, value] : values)
      members.push_back({JsonKey<Key>::Write(key), ToJsonValue(value)});
    return members;
  }
  static std::map<Key, T> Read(const JsonValue& json) {
    const auto* members = json.As<JsonObject>();
    if (members == nullptr)
      ThrowJsonTypeError("an object", json);
    std::map<Key, T> values;
    // When two names give the same key, the later member wins. With integer keys this also covers
    // different spellings, as "3" and "03" both read as 3.
    for (const auto& member : *members)
      values.insert_or_assign(JsonKey<Key>::Read(member.name),
                              FromJsonValueAt<T>(member.value, member.name));
    return values;
  }
};

template <JsonRecord Record>
struct JsonCodec<Record> {
  static JsonValue Write(const Record& record) {
    JsonObject members;
    // The fold over the comma operator runs left to right, so the order of the property table is
    // the order of members in the text. Reordering a table changes the written document but not
    // how it is read.
    std::apply([&](const auto&... property) { (WriteProperty(record, property, members), ...); },
               JsonFields<Record>::Properties);
    return members;
  }
  static Record Read(const JsonValue& json) {
    if (json.As<JsonObject>() == nullptr)
      ThrowJsonTypeError("an object", json);
    // Starts from the record's own defaults, which absent properties keep: an empty object read as
    // StageLevelEntity gives DefaultLevel 1, not the 0 of LevelEntity.
    Record record{};
    // The table drives the reading, not the JSON, so members whose name is not in the table are
    // ignored without an error.
    std::apply([&](const auto&... property) { (ReadProperty(json, property, record), ...); },
               JsonFields<Record>::Properties);
    return record;
  }

 private:
  // Base is deduced separately from Record because a derived record may inherit a table:
  // StageLevelEntity uses the LevelEntity one, whose member pointers apply to the derived object
  // too.
  template <class Base, class Member, class Codec>
  static void WriteProperty(const Record& record, const JsonProperty<Base, Member, Codec>& property,
                            JsonObject& members) {
    members.push_back({property.name, Codec::Write(record.*(property.member))});
  }
  template <class Base, class Value>
  static void WriteProperty(const Record& record, const JsonWrittenProperty<Base, Value>& property,
                            JsonObject& members) {
    members.push_back({property.name, ToJsonValue((record.*(property.getter))())});
  }
  template <class Base, class Member, class Codec>
  static void ReadProperty(const JsonValue& json, const JsonProperty<Base, Member, Codec>& property,
                           Record& record) {
    // A property that is present with null is not absent: the null goes to the codec, which
    // refuses it for an int, for example.
    if (const JsonValue* value = json.Find(property.name))
      record.*(property.member) = FromJsonValueAt<Member, Codec>(*value, property.name);
  }
  // Does nothing, but must exist so that the fold in Read compiles for tables that mix both
  // property kinds.
  template <class Base, class Value>
  static void ReadProperty(const JsonValue&, const JsonWrittenProperty<Base, Value>&, Record&) {}
};

// Vectors are stored as {"x":..,"y":..,"z":..}.
template <>
struct JsonFields<engine::Vector3> {
  // This table makes Vector3 a JsonRecord, so positions go through the record codec and need none
  // of their own.
  static constexpr auto Properties =
      std::make_tuple(Property("x", &engine::Vector3::x), Property("y", &engine::Vector3::y),
                      Property("z", &engine::Vector3::z));
};
