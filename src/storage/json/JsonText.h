// JSON text of the store: written on one line, read with or without a UTF-8 byte-order mark.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "storage/json/JsonValue.h"

// Text that is not JSON; what() gives the position and the reason.
class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One line, no spaces, members in their order, numbers as FormatSingle / FormatDouble give them.
std::string WriteJsonText(const JsonValue& value);
// Throws JsonSyntaxError for anything but exactly one JSON value (a leading byte-order mark and
// surrounding white space are allowed).
JsonValue ParseJsonText(std::string_view text);
// True when `text` holds nothing but white space.
bool IsBlankText(std::string_view text);
