#pragma once

#include "platform/storage/Status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// AES-256-GCM over UTF-8 text. Each message gets a fresh random 96-bit nonce; the output is the standard
// Base64 of nonce, cipher text and 128-bit tag. Decrypting checks the tag, so tampered text, text made with
// another key and truncated text are rejected. The key never lives in the repository: it comes from the
// environment setting kKeyVariable (64 hex digits) or from the caller.
class Cipher {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kNonceSize = 12;
    static constexpr std::size_t kTagSize = 16;
    static constexpr const char* kKeyVariable = "CITYBUILDER_CIPHER_KEY";

    using Key = std::array<std::uint8_t, kKeySize>;

    explicit Cipher(const Key& key) : m_key(key) {}
    Cipher(const Cipher&) = default;
    Cipher& operator=(const Cipher&) = default;
    ~Cipher();

    // 64 hex digits, either case.
    static platform::Result<Cipher> FromHexKey(std::string_view hexKey);
    // The key in the environment setting kKeyVariable.
    static platform::Result<Cipher> FromEnvironment();

    platform::Result<std::string> Encrypt(std::string_view plainText) const;
    platform::Result<std::string> Decrypt(std::string_view base64Text) const;

    // Standard Base64 with padding; decoding rejects other characters, whitespace and missing padding.
    static std::string Base64Encode(std::string_view bytes);
    static platform::Result<std::string> Base64Decode(std::string_view text);

private:
    Key m_key{};
};
