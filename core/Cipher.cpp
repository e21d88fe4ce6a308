/*
 * Turns text into authenticated AES-256-GCM ciphertext, carried as Base64, and back. A Cipher is
 * made from a hexadecimal key, given directly or read from an environment variable. Encrypt packs
 * nonce, ciphertext and tag into one buffer in that order; Decrypt cuts it up by the same sizes,
 * so the two must change together.
 */
#include "core/Cipher.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The pointer frees the context on every return path. It may hold null, which the callers test
// first in their chains.
ContextPtr NewContext() {
    return ContextPtr(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A character's position in the alphabet is its value. '=' is not in the alphabet and gives -1,
// which is how Base64Decode rejects misplaced padding.
int Base64Value(char c) {
    const std::size_t index = kBase64Alphabet.find(c);
    return index == std::string_view::npos ? -1 : static_cast<int>(index);
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

Cipher::~Cipher() {
    // A plain memset on memory about to be released may be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(m_key.data(), m_key.size());
}

platform::Result<Cipher> Cipher::FromHexKey(std::string_view hexKey) {
    // The exact length also keeps the paired reads in the loop in bounds.
    if (hexKey.size() != kKeySize * 2) {
        return platform::Status::Error("cipher key must be 64 hexadecimal digits");
    }
    Key key{};
    for (std::size_t i = 0; i < kKeySize; ++i) {
        const int high = HexDigit(hexKey[2 * i]);
        const int low = HexDigit(hexKey[2 * i + 1]);
        if (high < 0 || low < 0) {
            return platform::Status::Error("cipher key must be 64 hexadecimal digits");
        }
        // The digits "a7" give 10 * 16 + 7 = 167.
        key[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    Cipher cipher(key);
    // Must follow the construction above; wiping earlier would hand the cipher a zeroed key.
    OPENSSL_cleanse(key.data(), key.size());
    return cipher;
}

platform::Result<Cipher> Cipher::FromEnvironment() {
    const char* value = std::getenv(kKeyVariable);
    if (value == nullptr || *value == '\0') {
        return platform::Status::Error(std::string("no cipher key: set ") + kKeyVariable +
                                       " to 64 hexadecimal digits");
    }
    return FromHexKey(value);
}

platform::Result<std::string> Cipher::Encrypt(std::string_view plainText) const {
    std::string sealed(kNonceSize + plainText.size() + kTagSize, '\0');
    unsigned char* nonce = Bytes(sealed);
    // GCM loses its protection when a nonce repeats under one key, so a new one is drawn per call.
    // Equal texts therefore encrypt differently.
    if (RAND_bytes(nonce, static_cast<int>(kNonceSize)) != 1) {
        return platform::Status::Error("cipher: no random nonce available");
    }
    ContextPtr context = NewContext();
    int written = 0;
    int finalWritten = 0;
    unsigned char* body = nonce + kNonceSize;
    // The order matters: choose the cipher, set the nonce length, and only then pass key and
    // nonce. The tag exists only after the final step. The chain stops at the first failure.
    const bool ok =
        context && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) ==
            1 &&
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, m_key.data(), nonce) == 1 &&
        EVP_EncryptUpdate(context.get(), body, &written, Bytes(plainText),
                          static_cast<int>(plainText.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), body + written, &finalWritten) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            body + plainText.size()) == 1;
    if (!ok) {
        return platform::Status::Error("cipher: encryption failed");
    }
    return Base64Encode(sealed);
}

platform::Result<std::string> Cipher::Decrypt(std::string_view base64Text) const {
    platform::Result<std::string> decoded = Base64Decode(base64Text);
    if (!decoded) {
        return decoded.ToStatus();
    }
    const std::string& sealed = decoded.Value();
    // Nonce and tag with nothing between them is the shortest input let through; its body is
    // empty.
    if (sealed.size() < kNonceSize + kTagSize) {
        return platform::Status::Error("cipher: text too short");
    }
    const std::size_t bodySize = sealed.size() - kNonceSize - kTagSize;
    const unsigned char* nonce = Bytes(std::string_view(sealed));
    const unsigned char* body = nonce + kNonceSize;
    // The tag parameter is not const in the OpenSSL interface but is only read.
    std::string tag = sealed.substr(kNonceSize + bodySize);
    std::string plain(bodySize, '\0');
    ContextPtr context = NewContext();
    int written = 0;
    int finalWritten = 0;
    // The expected tag must be set before the final step, which does the comparison. Until that
    // succeeds, the bytes in plain are unverified.
    const bool ok =
        context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) ==
            1 &&
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, m_key.data(), nonce) == 1 &&
        EVP_DecryptUpdate(context.get(), Bytes(plain), &written, body, static_cast<int>(bodySize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), Bytes(tag)) ==
            1 &&
        EVP_DecryptFinal_ex(context.get(), Bytes(plain) + written, &finalWritten) == 1;
    if (!ok) {
        // The buffer may already hold decrypted bytes that failed the tag check.
        OPENSSL_cleanse(plain.data(), plain.size());
        return platform::Status::Error("cipher: text rejected (tampered, truncated or another key)");
    }
    return plain;
}

std::string Cipher::Base64Encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            group <<= 8;
            if (j < count) {
                // The cast prevents sign extension: where char is signed, byte 0x80 would
                // otherwise set the upper bits of group.
                group |= static_cast<unsigned char>(bytes[i + j]);
            }
        }
        for (std::size_t j = 0; j < 4; ++j) {
            // A group of count bytes yields count + 1 digits, then '='. The single byte 77 makes
            // group 0x4D0000, digits 19 and 16, and so "TQ==".
            text += j <= count ? kBase64Alphabet[(group >> (18 - 6 * j)) & 0x3F] : '=';
        }
    }
    return text;
}

platform::Result<std::string> Cipher::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return platform::Status::Error("not Base64: length is not a multiple of 4");
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::size_t padding = 0;
        if (last) {
            // '=' counts as padding only at the end of the last group; anywhere else it fails as
            // an unexpected character.
            padding = text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
        }
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const int value = j < 4 - padding ? Base64Value(text[i + j]) : 0;
            if (value < 0) {
                return platform::Status::Error("not Base64: unexpected character");
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        // "TQ==" has padding 2 and group 0x4D0000, so one byte, 77, comes out.
        for (std::size_t j = 0; j < 3 - padding; ++j) {
            bytes += static_cast<char>((group >> (16 - 8 * j)) & 0xFF);
        }
    }
    return bytes;
}
