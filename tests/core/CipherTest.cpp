/*
 * Checks text encryption from the key's hex digits to the Base64 text that is stored. A sealed
 * text is the nonce, the encrypted body and the tag in a row, encoded as Base64, and the tests cut
 * and change it at those borders. Failures are expected as results without a value, not as
 * exceptions. The last test goes through Utils, whose key comes from an environment variable or
 * from the caller and is shared by the whole process, so its steps depend on their order.
 */
#include "core/Cipher.h"

#include "core/Utils.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Mixes lower-case and upper-case digits, so parsing has to accept both.
constexpr const char* kTestKey = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";

// Turns two digits at a time into one byte, so "cea7" gives the bytes 0xCE and 0xA7. The input
// needs an even number of hex digits.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

Cipher TestCipher() {
    return Cipher::FromHexKey(kTestKey).Value();
}

TEST(CipherTest, RoundTripsAnyText) {
    const Cipher cipher = TestCipher();
    // The last text is given with its length of 10, because a plain literal would end at the
    // embedded null.
    const std::vector<std::string> texts = {
        "", "a", "hello city", "Grüße 城市 🚗", std::string(10000, 'z'), std::string("nul\0inside", 10)};
    for (const std::string& text : texts) {
        platform::Result<std::string> sealed = cipher.Encrypt(text);
        ASSERT_TRUE(sealed.IsOk()) << sealed.Error();
        // Padded Base64 comes in groups of four. The text "a" makes 12 + 1 + 16 = 29 bytes, which
        // become 40 characters.
        EXPECT_EQ(sealed.Value().size() % 4, 0u);
        platform::Result<std::string> opened = cipher.Decrypt(sealed.Value());
        ASSERT_TRUE(opened.IsOk()) << opened.Error();
        EXPECT_EQ(opened.Value(), text);
    }
}

TEST(CipherTest, MatchesTheStandardAesGcmVector) {
    // AES-256-GCM with an all-zero key and nonce over one zero block.
    const Cipher cipher(Cipher::Key{});
    // Nonce, body, tag, in the order Decrypt expects. The vector is checked by decrypting because
    // Encrypt chooses its own nonce and could not reproduce it.
    const std::string sealed = std::string(12, '\0') + FromHex("cea7403d4d606b6e074ec5d3baf39d18") +
                               FromHex("d0d1c8a799996bf0265b98b5d48ab919");

    platform::Result<std::string> opened = cipher.Decrypt(Cipher::Base64Encode(sealed));

    ASSERT_TRUE(opened.IsOk()) << opened.Error();
    EXPECT_EQ(opened.Value(), std::string(16, '\0'));
}

TEST(CipherTest, EachEncryptionUsesAFreshNonce) {
    const Cipher cipher = TestCipher();
    const std::string first = cipher.Encrypt("same text").Value();
    const std::string second = cipher.Encrypt("same text").Value();

    EXPECT_NE(first, second);
    EXPECT_NE(Cipher::Base64Decode(first).Value().substr(0, Cipher::kNonceSize),
              Cipher::Base64Decode(second).Value().substr(0, Cipher::kNonceSize));
}

TEST(CipherTest, RejectsTamperedTruncatedAndForeignText) {
    const Cipher cipher = TestCipher();
    const std::string sealed = Cipher::Base64Decode(cipher.Encrypt("the city of tomorrow").Value()).Value();
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    // Flips the lowest bit of one byte in a copy, so each case differs from the valid text in one
    // place only.
    auto flipped = [&](std::size_t index) {
        std::string bytes = sealed;
        bytes[index] = static_cast<char>(bytes[index] ^ 0x01);
        return bytes;
    };
    const Case cases[] = {
        {"nonce changed", flipped(0)},
        {"body changed", flipped(Cipher::kNonceSize + 3)},
        {"tag changed", flipped(sealed.size() - 1)},
        {"tag cut off", sealed.substr(0, sealed.size() - Cipher::kTagSize)},
        {"last byte cut", sealed.substr(0, sealed.size() - 1)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // The damaged bytes are encoded afresh, so the Base64 is valid and the refusal has to come
        // from the decryption.
        EXPECT_FALSE(cipher.Decrypt(Cipher::Base64Encode(c.Bytes)).IsOk()) << c.Name;
    }

    const Cipher other(Cipher::Key{});
    EXPECT_FALSE(other.Decrypt(Cipher::Base64Encode(sealed)).IsOk()) << "another key";
}

TEST(CipherTest, Base64FollowsTheStandardAlphabetAndPadding) {
    // The last pair reaches the two symbols that are not letters or digits: the bits of FB FF
    // split into 62, 63 and 60, which are '+', '/' and '8'.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8="},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Cipher::Base64Encode(plain), encoded);
        platform::Result<std::string> decoded = Cipher::Base64Decode(encoded);
        ASSERT_TRUE(decoded.IsOk()) << encoded;
        EXPECT_EQ(decoded.Value(), plain);
    }
    // Decoding is strict: it refuses wrong lengths, misplaced padding, text after the padding,
    // line breaks, spaces and the URL variant's '-'.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm-v", "Zg==Zg==", "=Zg=", "Zm 9"}) {
        EXPECT_FALSE(Cipher::Base64Decode(bad).IsOk()) << bad;
    }
}

TEST(CipherKeyTest, KeysAreSixtyFourHexDigits) {
    EXPECT_TRUE(Cipher::FromHexKey(kTestKey).IsOk());
    EXPECT_FALSE(Cipher::FromHexKey(std::string(kTestKey).substr(2)).IsOk()) << "too short";
    EXPECT_FALSE(Cipher::FromHexKey(std::string(kTestKey) + "00").IsOk()) << "too long";
    EXPECT_FALSE(Cipher::FromHexKey("g" + std::string(kTestKey).substr(1)).IsOk()) << "not hex";
}

// The first call fails and a later one succeeds once the variable is set, so a missing key must
// not be remembered as final.
TEST(CipherKeyTest, UtilsReadsTheKeyFromTheSettingAtRunTime) {
    ::unsetenv(Cipher::kKeyVariable);
    platform::Result<std::string> noKey = Utils::Encrypt("secret");
    ASSERT_FALSE(noKey.IsOk());
    EXPECT_NE(noKey.Error().find(Cipher::kKeyVariable), std::string::npos) << noKey.Error();

    ::setenv(Cipher::kKeyVariable, kTestKey, 1);
    const std::string sealed = Utils::Encrypt("secret").Value();
    EXPECT_EQ(TestCipher().Decrypt(sealed).Value(), "secret");
    EXPECT_EQ(Utils::Decrypt(sealed).Value(), "secret");
    ::unsetenv(Cipher::kKeyVariable);

    // The variable has been removed by now, so only the key passed in here can open the text.
    ASSERT_TRUE(Utils::SetCipherKeyHex(kTestKey).IsOk());
    EXPECT_EQ(Utils::Decrypt(sealed).Value(), "secret") << "a key given by the caller needs no setting";
    EXPECT_FALSE(Utils::SetCipherKeyHex("1234").IsOk());
    ASSERT_TRUE(Utils::SetCipherKeyHex("").IsOk());
    EXPECT_FALSE(Utils::Decrypt(sealed).IsOk());
}

} // namespace
