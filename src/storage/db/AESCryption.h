// AES-128-CBC with PKCS#7 padding, ciphertext as standard Base64: the optional layer over the
// contents of a stored document.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// A cipher text that cannot be deciphered (bad Base64, wrong padding) or a bad key or IV.
class AESCryptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AESCryption {
 public:
  static constexpr int KEY_SIZE = 128;
  static constexpr int BLOCK_SIZE = 128;
  static constexpr const char* KEY_VARIABLE = "SIEGE_STORAGE_AES_KEY";
  static constexpr const char* IV_VARIABLE = "SIEGE_STORAGE_AES_IV";

  // $SIEGE_STORAGE_AES_KEY, else the built-in default; 16 ASCII characters.
  static std::string AES_Key();
  // $SIEGE_STORAGE_AES_IV, else the built-in default; 16 ASCII characters.
  static std::string AES_IV();

  // The Base64 text of the enciphered UTF-8 `text`.
  static std::string Encrypt(std::string_view text, std::string_view iv, std::string_view key);
  // The first line of the deciphered text; nullopt for an empty plaintext.
  static std::optional<std::string> Decrypt(std::string_view cipher, std::string_view iv,
                                            std::string_view key);
};
