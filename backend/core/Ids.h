// Random identifiers and secrets: user ids, generated document ids, sign-in tokens and the
// hashes the store keeps in their place.
#pragma once

#include <string>
#include <string_view>

namespace backend {

inline constexpr std::size_t kUidLength = 28;
inline constexpr std::size_t kDocumentIdLength = 20;
inline constexpr std::size_t kMaxIdLength = 128;

// `length` characters of [A-Za-z0-9_-] from the system's secure random source.
std::string RandomUrlSafeId(std::size_t length);
// `length` characters of [A-Za-z0-9], as a generated document id.
std::string RandomDocumentId(std::size_t length = kDocumentIdLength);
// 32 random bytes in unpadded base64url.
std::string NewToken();
// The lowercase hex SHA-256 of a token.
std::string TokenHash(std::string_view token);

// 1 to 128 characters of [A-Za-z0-9_-]: the ids and collection names a client may use.
bool IsValidId(std::string_view id);

}  // namespace backend
