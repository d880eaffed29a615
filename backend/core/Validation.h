// Checks of the values clients store: the JSON texts inside documents, names and sizes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "backend/protocol/Value.h"

namespace backend {

inline constexpr std::size_t kMaxFortressPieces = 500;
inline constexpr std::size_t kMaxDocumentBytes = 1 << 20;

// Empty when `text` is a stored fortress (an object with at most 500 "CraftItems" of known
// block ids and numeric positions, and "MiniCrystals" positions); otherwise what is wrong.
std::string FortressTextProblem(std::string_view text);
bool IsJsonObjectText(std::string_view text);
bool IsJsonStringArrayText(std::string_view text);

// The code points of valid UTF-8 text; npos when it is not valid UTF-8.
std::size_t Utf8Length(std::string_view text);

// The size of the document's fields as encoded JSON.
std::size_t EncodedSize(const Fields& fields);

}  // namespace backend
