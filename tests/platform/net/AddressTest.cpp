/*
 * Checks how network targets are read: parsing dotted IPv4 text, resolving host names, and
 * deciding which URLs a request may use. The parsing and URL tests are tables of accepted and
 * refused text. Name resolution relies on the machine running the tests to map localhost to an
 * IPv4 loopback address.
 */
#include "platform/net/HttpRequest.h"
#include "platform/net/Ipv4Address.h"
#include "platform/net/NameResolver.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::Ipv4Address;

TEST(Ipv4AddressTest, OnlyDottedQuadsParse) {
    // The first number takes the highest byte, so 10, 1, 2 and 3 pack into 0x0A010203. An empty
    // optional marks text that must be refused, including trailing spaces and a four-digit number.
    const std::pair<const char*, std::optional<std::uint32_t>> cases[] = {
        {"127.0.0.1", 0x7F000001u},
        {"0.0.0.0", 0u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"10.1.2.3", 0x0A010203u},
        {"256.0.0.1", {}},
        {"1.2.3", {}},
        {"1.2.3.4.5", {}},
        {"1.2.3.", {}},
        {"", {}},
        {"a.b.c.d", {}},
        {"1.2.3.4 ", {}},
        {"-1.2.3.4", {}},
        {"0001.2.3.4", {}},
        {"localhost", {}},
    };
    for (const auto& [text, expected] : cases) {
        const std::optional<Ipv4Address> parsed = Ipv4Address::Parse(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(parsed->Value, *expected) << text;
            // The accepted rows are already in plain form, so printing the parsed value must give
            // back the same text.
            EXPECT_EQ(parsed->ToString(), text);
        }
    }
    // Loopback is the whole block with 127 in its top byte, 0x7F, not one single address.
    EXPECT_TRUE(Ipv4Address{0x7F123456u}.IsLoopback());
    EXPECT_FALSE(Ipv4Address{0x80000001u}.IsLoopback());
}

TEST(NameResolverTest, LiteralsAndThisMachinesNameResolveAndAnEmptyNameFails) {
    const auto literal = platform::NameResolver::FirstIpv4("127.0.0.2");
    // The assertion ends the test with the resolver's message before Value is read from a failed
    // result.
    ASSERT_TRUE(literal) << literal.Error();
    EXPECT_EQ(literal.Value(), (Ipv4Address{0x7F000002u}));

    const auto localhost = platform::NameResolver::FirstIpv4("localhost");
    ASSERT_TRUE(localhost) << localhost.Error();
    EXPECT_TRUE(localhost.Value().IsLoopback());

    const auto empty = platform::NameResolver::FirstIpv4("");
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Error(), "no host name");
}

TEST(HttpUrlRuleTest, HttpsEverywhereAndPlainHttpOnlyToThisMachineWhenAllowed) {
    using platform::HttpSecurity;
    // Each row gives the expected verdict under both security modes.
    struct Case {
        const char* Url;
        bool HttpsOnly;
        bool LoopbackAllowed;
    };
    // The verdict depends on the exact host, not on how the text begins: a name that merely starts
    // with localhost is refused. Whatever precedes an @ is user information, so the host is what
    // follows it. Scheme and host ignore case, and an HTTPS scheme without a host fails in both
    // modes.
    const Case cases[] = {
        {"https://time.example/time", true, true},
        {"HTTPS://time.example", true, true},
        {"https://127.0.0.1:8443/x", true, true},
        {"http://127.0.0.1:8080/time", false, true},
        {"http://127.9.9.9/", false, true},
        {"http://localhost/time", false, true},
        {"http://LOCALHOST:80", false, true},
        {"http://[::1]:8080/", false, true},
        {"http://time.example/time", false, false},
        {"http://localhost.time.example/", false, false},
        {"http://127.0.0.1.time.example/", false, false},
        {"http://127.0.0.1@time.example/", false, false},
        {"http://time.example@127.0.0.1/", false, true},
        {"ftp://127.0.0.1/", false, false},
        {"https://", false, false},
        {"time.example", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CheckHttpUrl(c.Url, HttpSecurity::HttpsOnly).IsOk(), c.HttpsOnly) << c.Url;
        EXPECT_EQ(platform::CheckHttpUrl(c.Url, HttpSecurity::HttpsOrLoopbackHttp).IsOk(), c.LoopbackAllowed)
            << c.Url;
    }
    // The message repeats the refused URL, so a caller can see which one was meant.
    EXPECT_EQ(platform::CheckHttpUrl("http://time.example/", HttpSecurity::HttpsOnly).Message(),
              "not an HTTPS address: http://time.example/");
}

} // namespace
