// Backend timestamps as JSON text in the round-trip form "2026-12-23T11:12:17.1234567+00:00"
// (UTC, seven fractional digits). Also the store's JSON codec for timestamps.
#pragma once

#include <string>
#include <string_view>

#include "backend/protocol/Value.h"
#include "storage/json/JsonCodec.h"

struct TimestampConverter {
  static std::string Format(backend::Timestamp time);
  // The exact round-trip form with any offset ("+09:00", "-05:30"; "Z" for UTC); the instant
  // is kept. Throws std::invalid_argument for any other text.
  static backend::Timestamp Parse(std::string_view text);

  static JsonValue Write(backend::Timestamp time) { return Format(time); }
  static backend::Timestamp Read(const JsonValue& json);
};

template <>
struct JsonCodec<backend::Timestamp> : TimestampConverter {};
