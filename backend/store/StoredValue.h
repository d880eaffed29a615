// The stored form of document fields, shared by both engines: a JSON object with one member
// per field, each a one-member object whose key names the value's type, so SQL compares values
// within their type only and a missing field or another type reads as NULL:
//   {"rank": {"i": 500}, "name": {"s": "Ann"}, "ratio": {"d": 1.0}, "at": {"t": 946684800000000}}
// Tags: "n" null, "b" bool, "i" integer, "d" double (NaN, ±Infinity and -0 as strings),
// "t" timestamp in microseconds, "s" string, "x" a string JSON text cannot hold (invalid UTF-8 or
// a NUL character) as lowercase hex of its bytes, which keeps the byte order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "backend/protocol/Value.h"

namespace backend::store {

enum class ValueType { Null, Bool, Integer, Double, Timestamp, String, Bytes };

// An order over a field of mixed types sorts by the type's tag first (bool, double, integer,
// null, string, timestamp, bytes), then by the value: these are the types with a value, in that
// order.
inline constexpr ValueType kOrderedTypes[] = {ValueType::Bool,      ValueType::Double,
                                              ValueType::Integer,   ValueType::String,
                                              ValueType::Timestamp, ValueType::Bytes};

// The member key of the type ("n", "b", …).
const char* TypeTag(ValueType type);
ValueType TypeOf(const Value& value);

// The stored form of `fields` as JSON text.
std::string EncodeFields(const Fields& fields);
// Reads the stored form back; Internal when the text is not one.
Fields DecodeFields(std::string_view text);

// The scalar a SQL JSON extraction of the value's member yields, to compare it in SQL.
using Scalar = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
Scalar ToScalar(const Value& value);

}  // namespace backend::store
