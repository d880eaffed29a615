/*
 * Makes random ids and tokens, hashes tokens and checks the form of ids. Randomness comes from
 * OpenSSL through FillRandom, which throws on failure, so no caller goes on with unfilled bytes.
 */
#include "backend/core/Ids.h"

#include <array>
#include <cstdint>

#include <openssl/rand.h>
#include <openssl/sha.h>

#include "backend/protocol/Value.h"

namespace backend {

namespace {

// NewToken indexes this with six bits, so it must keep exactly 64 characters.
constexpr std::string_view kUrlSafe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::string_view kAlphanumeric =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void FillRandom(unsigned char* bytes, std::size_t count) {
  if (RAND_bytes(bytes, static_cast<int>(count)) != 1)
    throw Error(Error::Code::Internal, "the secure random source failed");
}

// Uniform picks from `alphabet` by rejecting the bytes past its largest multiple.
std::string RandomFrom(std::string_view alphabet, std::size_t length) {
  // For 62 characters the limit is 248: bytes 248 to 255 are skipped, leaving four bytes for each
  // character. With 64 nothing is skipped. The alphabet must hold 1 to 256 characters.
  const unsigned limit = 256 - 256 % alphabet.size();
  std::string out;
  out.reserve(length);
  std::array<unsigned char, 64> bytes{};
  while (out.size() < length) {
    FillRandom(bytes.data(), bytes.size());
    for (unsigned char byte : bytes) {
      if (byte >= limit)
        continue;
      out.push_back(alphabet[byte % alphabet.size()]);
      if (out.size() == length)
        break;
    }
  }
  return out;
}

}  // namespace

std::string RandomUrlSafeId(std::size_t length) {
  return RandomFrom(kUrlSafe, length);
}

std::string RandomDocumentId(std::size_t length) {
  return RandomFrom(kAlphanumeric, length);
}

std::string NewToken() {
  std::array<unsigned char, 32> bytes{};
  FillRandom(bytes.data(), bytes.size());
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    // Old bits may shift out at the top; only the lowest `bits` bits are still pending.
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kUrlSafe[(buffer >> bits) & 63]);
    }
  }
  // 32 bytes give 42 full groups and 4 spare bits, which are padded with zeros into a 43rd
  // character.
  if (bits > 0)
    out.push_back(kUrlSafe[(buffer << (6 - bits)) & 63]);
  return out;
}

// Gives 64 lowercase hex digits, high half of each byte first.
std::string TokenHash(std::string_view token) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest.data());
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (unsigned char byte : digest) {
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 15]);
  }
  return out;
}

bool IsValidId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength)
    return false;
  for (char c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok)
      return false;
  }
  return true;
}

}  // namespace backend
