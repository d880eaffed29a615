/*
 * Enciphers text to Base64 and back through OpenSSL's EVP functions. Encrypt runs RunCipher, then
 * ToBase64; Decrypt starts with FromBase64 and cuts the deciphered text to its first line. Key and
 * IV come from the caller, and AES_Key and AES_IV read the environment anew at each call. Bad
 * settings, bad Base64 and cipher failures all surface as AESCryptionError.
 */
#include "storage/db/AESCryption.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Bits to bytes: 128 / 8 = 16. Key and block are equally long, so one length check serves both key
// and IV.
constexpr std::size_t kKeyBytes = AESCryption::KEY_SIZE / 8;
constexpr std::size_t kBlockBytes = AESCryption::BLOCK_SIZE / 8;
constexpr const char* kDefaultKey = "CrystalSiegeKey1";
constexpr const char* kDefaultIv = "CrystalSiegeIV01";

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using Bytes = std::vector<unsigned char>;

// The secret itself is never put into a message.
std::string SettingOrDefault(const char* variable, const char* fallback) {
  // A variable that is set but empty counts as unset. Any other value of the wrong length throws
  // and is not replaced by the fallback.
  const char* value = std::getenv(variable);
  std::string setting = (value != nullptr && *value != '\0') ? value : fallback;
  if (setting.size() != kKeyBytes)
    throw AESCryptionError(std::string(variable) + " must be 16 bytes long, not " +
                           std::to_string(setting.size()));
  return setting;
}

void RequireSixteenBytes(std::string_view what, std::string_view value) {
  if (value.size() != kKeyBytes)
    throw AESCryptionError(std::string("the AES ") + std::string(what) + " must be 16 bytes, not " +
                           std::to_string(value.size()));
}

const unsigned char* BytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

Bytes RunCipher(bool encrypt, std::string_view input, std::string_view iv, std::string_view key) {
  // EVP_CipherInit_ex gets bare pointers without lengths and reads 16 bytes from each, so shorter
  // values must be stopped here.
  RequireSixteenBytes("key", key);
  RequireSixteenBytes("IV", iv);
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes of text get a buffer of 36
  // and fill 32.
  Bytes output(input.size() + kBlockBytes);
  int written = 0;
  int finalWritten = 0;
  // The chain stops at the first failure, so a null context is never used. The final call writes
  // behind what the update wrote, adding the padding or checking and removing it.
  bool ok = context &&
            EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, BytesOf(key), BytesOf(iv),
                              encrypt ? 1 : 0) == 1 &&
            EVP_CipherUpdate(context.get(), output.data(), &written, BytesOf(input),
                             static_cast<int>(input.size())) == 1 &&
            EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) == 1;
  if (!ok)
    throw AESCryptionError(encrypt ? "AES encryption failed"
                                   : "AES decryption failed: wrong key, IV or padding");
  output.resize(static_cast<std::size_t>(written + finalWritten));
  return output;
}

std::string ToBase64(const Bytes& bytes) {
  // Four characters for every three bytes begun: 32 bytes give 4 * 11 = 44. EVP_EncodeBlock also
  // writes a closing NUL, which falls on the string's own terminator and is not in the returned
  // length.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                               static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

Bytes FromBase64(std::string_view text) {
  std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)> context(EVP_ENCODE_CTX_new(),
                                                                          &EVP_ENCODE_CTX_free);
  // An upper bound with room to spare: 44 characters get 36 bytes, and the resize below trims them
  // to what was decoded.
  Bytes bytes(text.size() / 4 * 3 + 3);
  int written = 0;
  int finalWritten = 0;
  bool ok = context != nullptr;
  if (ok) {
    EVP_DecodeInit(context.get());
    // EVP_DecodeUpdate returns 0 once it has seen the end of the data and 1 when more may follow,
    // so only a negative result is an error.
    ok = EVP_DecodeUpdate(context.get(), bytes.data(), &written, BytesOf(text),
                          static_cast<int>(text.size())) >= 0 &&
         EVP_DecodeFinal(context.get(), bytes.data() + written, &finalWritten) == 1;
  }
  if (!ok)
    throw AESCryptionError("not Base64 text: " + std::string(text.substr(0, 40)));
  bytes.resize(static_cast<std::size_t>(written + finalWritten));
  return bytes;
}

}  // namespace

std::string AESCryption::AES_Key() {
  return SettingOrDefault(KEY_VARIABLE, kDefaultKey);
}

std::string AESCryption::AES_IV() {
  return SettingOrDefault(IV_VARIABLE, kDefaultIv);
}

std::string AESCryption::Encrypt(std::string_view text, std::string_view iv, std::string_view key) {
  return ToBase64(RunCipher(true, text, iv, key));
}

std::optional<std::string> AESCryption::Decrypt(std::string_view cipher, std::string_view iv,
                                                std::string_view key) {
  Bytes cipherBytes = FromBase64(cipher);
  std::string_view cipherText(reinterpret_cast<const char*>(cipherBytes.data()),
                              cipherBytes.size());
  Bytes plain = RunCipher(false, cipherText, iv, key);
  // An empty text enciphers to one whole block of padding and comes back as no bytes. An empty
  // cipher text is different: it fails in RunCipher.
  if (plain.empty())
    return std::nullopt;
  std::string text(plain.begin(), plain.end());
  // Without a line break the search gives npos and substr keeps everything. Text after the first
  // break is dropped, so only a single line survives the round trip.
  return text.substr(0, text.find_first_of("\r\n"));
}
