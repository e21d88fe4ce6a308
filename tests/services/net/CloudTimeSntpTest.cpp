/*
 * Checks the SNTP packet code without a network or a real clock: building requests and replies,
 * converting timestamps, judging a reply and running one exchange. The reply tests let GoodReply
 * turn a request stamped kSent into a correct answer five seconds ahead of kDevice, may damage its
 * bytes, and expect CheckReply to accept it or name the problem. The check needs the same kSent,
 * which the reply echoes, and kDevice, which settles how the server's time is read. Run is driven
 * through a scripted exchange whose lambda plays the server.
 */
#include "services/CloudTimeSntp.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using platform::DateTimeKind;

DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0) {
    return *DateTime::FromParts(year, month, day, hour, minute, second, millisecond, DateTimeKind::Utc);
}

const DateTime kDevice = Utc(2024, 6, 1, 12, 0, 0);
// All eight bytes differ, so a swapped, shifted or half-copied originate timestamp cannot match by
// chance.
constexpr NtpTimestamp kSent{0xA1B2C3D4u, 0x0F1E2D3Cu};

// Copied into a vector so that the tests can shorten, empty or lengthen the reply as well as
// change its bytes.
std::vector<std::uint8_t> GoodReply(DateTime serverTime = kDevice.AddSeconds(5)) {
    const auto reply = CloudTimeSntp::BuildReply(CloudTimeSntp::BuildRequest(kSent), serverTime);
    return {reply.begin(), reply.end()};
}

TEST(CloudTimeSntpTest, TheRequestIsAVersion3ClientPacketCarryingOnlyItsTransmitTimestamp) {
    const auto request = CloudTimeSntp::BuildRequest(NtpTimestamp{0x01020304u, 0x05060708u});
    ASSERT_EQ(request.size(), 48u);
    // 0x1B is 00 011 011 in binary: leap indicator 0, version 3, mode 3 (client).
    EXPECT_EQ(request[0], 0x1B);
    // Bytes 1 to 39 must stay zero, so the request tells the server nothing about the device.
    for (std::size_t i = 1; i < 40; ++i) {
        EXPECT_EQ(request[i], 0) << "byte " << i;
    }
    const std::vector<std::uint8_t> transmit(request.begin() + 40, request.end());
    // Both halves are big-endian, seconds first: 0x01020304 and then 0x05060708 give the bytes 1
    // to 8 in order.
    EXPECT_EQ(transmit, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CloudTimeSntpTest, RandomTransmitTimestampsDifferAndAreNeverZero) {
    const NtpTimestamp first = CloudTimeSntp::RandomTransmitTimestamp();
    const NtpTimestamp second = CloudTimeSntp::RandomTransmitTimestamp();
    EXPECT_FALSE(first.IsZero());
    EXPECT_NE(first, second);
}

TEST(CloudTimeSntpTest, TimestampsDecodeToTheMillisecondInTheEraNearestTheDevice) {
    struct Case {
        const char* Name;
        NtpTimestamp Timestamp;
        // The 32-bit seconds alone do not say which era of about 136 years they belong to; the
        // decoder picks the one closest to this time.
        DateTime Near;
        DateTime Expected;
    };
    const Case cases[] = {
        // 3'926'188'800 s after 1900 is 2024-06-01; half a second is 0x80000000.
        {"2024 with a fraction", {3'926'188'800u, 0x80000000u}, kDevice, Utc(2024, 6, 1, 0, 0, 0, 500)},
        {"fraction truncated to ms", {3'926'188'800u, 0xFFFFFFFFu}, kDevice, Utc(2024, 6, 1, 0, 0, 0, 999)},
        // The 32-bit seconds wrap on 2036-02-07 06:28:16; a device past it reads small values as era 1.
        {"after the 2036 wrap", {10u, 0u}, Utc(2036, 2, 7, 6, 28, 0), Utc(2036, 2, 7, 6, 28, 26)},
        {"before the wrap seen from after it",
         {0xFFFFFFF0u, 0u},
         Utc(2036, 2, 7, 6, 28, 30),
         Utc(2036, 2, 7, 6, 28, 0)},
        {"past 2038", CloudTimeSntp::ToNtp(Utc(2039, 3, 1, 8)), Utc(2039, 3, 1), Utc(2039, 3, 1, 8)},
    };
    for (const Case& c : cases) {
        const auto decoded = CloudTimeSntp::FromNtp(c.Timestamp, c.Near);
        ASSERT_TRUE(decoded.has_value()) << c.Name;
        // Comparing ticks also catches a leftover below one millisecond: the fraction 0xFFFFFFFF
        // is just under 1000 ms and must come out as exactly 999.
        EXPECT_EQ(decoded->Ticks(), c.Expected.Ticks()) << c.Name << ": " << decoded->ToIsoUtcText();
    }
}

TEST(CloudTimeSntpTest, ATimeSurvivesTheRoundTripThroughAnNtpTimestamp) {
    // 250 ms is exactly a quarter of the 2^32 fraction range, so the way there and back needs no
    // rounding and the ticks can be compared for equality.
    const DateTime time = Utc(2031, 12, 31, 23, 59, 59, 250);
    const auto back = CloudTimeSntp::FromNtp(CloudTimeSntp::ToNtp(time), kDevice);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Ticks(), time.Ticks());
}

// Every case starts from a fresh good reply and changes only what its name says, so the verdict
// can be traced to that change. The eight-byte timestamps sit at byte 24 (originate), 32 (receive)
// and 40 (transmit).
TEST(CloudTimeSntpTest, OnlyASynchronisedServersAnswerToThisRequestIsBelieved) {
    using Mutation = std::function<void(std::vector<std::uint8_t>&)>;
    auto setHeader = [](int leap, int version, int mode) {
        return [=](std::vector<std::uint8_t>& r) {
            // Leap takes the top two bits, version the next three and mode the low three:
            // setHeader(3, 3, 4) gives 0xDC.
            r[0] = static_cast<std::uint8_t>(leap << 6 | version << 3 | mode);
        };
    };
    auto zero = [](std::size_t from) {
        return [=](std::vector<std::uint8_t>& r) {
            std::fill(r.begin() + from, r.begin() + from + 8, 0);
        };
    };
    struct Case {
        const char* Name;
        Mutation Mutate;
        SntpVerdict Verdict;
        const char* Problem;
    };
    const Case cases[] = {
        {"a good reply", [](auto&) {}, SntpVerdict::Accepted, ""},
        {"version 4", setHeader(0, 4, 4), SntpVerdict::Accepted, ""},
        {"leap second pending", setHeader(1, 3, 4), SntpVerdict::Accepted, ""},
        {"extension fields after 48 bytes", [](auto& r) { r.resize(68, 0xAB); }, SntpVerdict::Accepted, ""},
        {"short", [](auto& r) { r.resize(47); }, SntpVerdict::Rejected,
         "reply of 47 bytes, expected at least 48"},
        {"empty", [](auto& r) { r.clear(); }, SntpVerdict::Rejected, "reply of 0 bytes"},
        {"client mode", setHeader(0, 3, 3), SntpVerdict::Rejected, "reply mode 3, expected 4 (server)"},
        {"broadcast mode", setHeader(0, 3, 5), SntpVerdict::Rejected, "reply mode 5"},
        {"version 2", setHeader(0, 2, 4), SntpVerdict::Rejected, "reply version 2, expected 3 or 4"},
        {"version 5", setHeader(0, 5, 4), SntpVerdict::Rejected, "reply version 5"},
        {"unsynchronised", setHeader(3, 3, 4), SntpVerdict::Rejected, "not synchronised (leap indicator 3)"},
        {"kiss-o'-death",
         [](auto& r) {
             // Stratum 0 marks a kiss-o'-death, and the four letters at byte 12 give its reason,
             // which the problem text repeats.
             r[1] = 0;
             std::copy_n("RATE", 4, r.begin() + 12);
         },
         SntpVerdict::KissOfDeath, "kiss-o'-death RATE"},
        {"stratum 16", [](auto& r) { r[1] = 16; }, SntpVerdict::Rejected,
         "reply stratum 16, expected 1 to 15"},
        {"stratum 15", [](auto& r) { r[1] = 15; }, SntpVerdict::Accepted, ""},
        {"no receive timestamp", zero(32), SntpVerdict::Rejected, "without receive timestamp"},
        {"no transmit timestamp", zero(40), SntpVerdict::Rejected, "without transmit timestamp"},
        {"another request's originate", [](auto& r) { r[31] ^= 1; }, SntpVerdict::Rejected,
         "originate timestamp differs"},
        {"no originate", zero(24), SntpVerdict::Rejected, "originate timestamp differs"},
        {"forged kiss-o'-death",
         [](auto& r) {
             // Stratum 0 with a wrong originate must be a plain rejection. A kiss makes the clock
             // rest or drop a server, so only a reply that echoes our request may have that
             // effect.
             r[1] = 0;
             r[24] ^= 0x80;
         },
         SntpVerdict::Rejected, "originate timestamp differs"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> reply = GoodReply();
        c.Mutate(reply);
        const SntpReply result = CloudTimeSntp::CheckReply(reply, kSent, kDevice);
        EXPECT_EQ(result.Verdict, c.Verdict) << c.Name << ": " << result.Problem;
        EXPECT_NE(result.Problem.find(c.Problem), std::string::npos) << c.Name << ": " << result.Problem;
        if (c.Verdict == SntpVerdict::Accepted) {
            EXPECT_EQ(result.NetworkTime.Ticks(), kDevice.AddSeconds(5).Ticks()) << c.Name;
        }
    }
}

// The limit holds in both directions from the device time. At 50.1 years the time still decodes in
// the right era, as half an era is about 68 years, so it is the limit and not the decoding that
// rejects it.
TEST(CloudTimeSntpTest, AnOffsetOfMoreThanFiftyYearsIsRejected) {
    struct Case {
        double Seconds;
        SntpVerdict Verdict;
    };
    constexpr double kYear = 365.25 * 86400;
    const Case cases[] = {
        {49.9 * kYear, SntpVerdict::Accepted},
        {-49.9 * kYear, SntpVerdict::Accepted},
        {50.1 * kYear, SntpVerdict::Rejected},
        {-50.1 * kYear, SntpVerdict::Rejected},
    };
    for (const Case& c : cases) {
        const SntpReply result =
            CloudTimeSntp::CheckReply(GoodReply(kDevice.AddSeconds(c.Seconds)), kSent, kDevice);
        EXPECT_EQ(result.Verdict, c.Verdict) << c.Seconds / kYear << " years: " << result.Problem;
    }
}

TEST(CloudTimeSntpTest, ServerAddressesTakeAnOptionalPort) {
    using Split = std::optional<std::pair<std::string, std::uint16_t>>;
    // Without a colon the port is 123, the standard NTP port. With one, all the text after it must
    // be a number from 1 to 65535: 65536 and 12a give no result rather than a wrapped or shortened
    // port.
    const std::pair<const char*, Split> cases[] = {
        {"0.pool.ntp.org", std::pair{std::string("0.pool.ntp.org"), std::uint16_t{123}}},
        {"127.0.0.1:40123", std::pair{std::string("127.0.0.1"), std::uint16_t{40123}}},
        {"time:65535", std::pair{std::string("time"), std::uint16_t{65535}}},
        {"", std::nullopt},
        {"time:", std::nullopt},
        {":123", std::nullopt},
        {"time:0", std::nullopt},
        {"time:65536", std::nullopt},
        {"time:12a", std::nullopt},
        {"time:-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CloudTimeSntp::SplitServer(text), expected) << '"' << text << '"';
    }
}

TEST(CloudTimeSntpTest, AnExchangeFailureIsARejectedAttemptWithItsText) {
    platform::ScriptedDatagramExchange exchange(
        [](const platform::DatagramRequest&) -> platform::Result<std::vector<std::uint8_t>> {
            return platform::Status::Error("receive timed out after 6000 ms");
        });
    const SntpReply result = CloudTimeSntp::Run(exchange, SntpAttempt{"time", 123, kSent, kDevice});
    EXPECT_EQ(result.Verdict, SntpVerdict::Rejected);
    EXPECT_EQ(result.Problem, "receive timed out after 6000 ms");
}

TEST(CloudTimeSntpTest, AnExchangeSendsTheRequestToTheServerWithSixSecondTimeouts) {
    platform::DatagramRequest seen;
    platform::ScriptedDatagramExchange exchange([&](const platform::DatagramRequest& request) {
        seen = request;
        // Built from the payload that was really sent and not from kSent, so acceptance also
        // proves that Run put kSent into the packet.
        const auto reply = CloudTimeSntp::BuildReply(request.Payload, kDevice.AddSeconds(-3));
        return platform::Result<std::vector<std::uint8_t>>(
            std::vector<std::uint8_t>(reply.begin(), reply.end()));
    });
    const SntpReply result = CloudTimeSntp::Run(exchange, SntpAttempt{"time.example", 1234, kSent, kDevice});
    EXPECT_TRUE(result.IsAccepted()) << result.Problem;
    EXPECT_EQ(result.NetworkTime.Ticks(), kDevice.AddSeconds(-3).Ticks());
    EXPECT_EQ(seen.Host, "time.example");
    EXPECT_EQ(seen.Port, 1234);
    EXPECT_EQ(seen.SendTimeout.count(), 6000);
    EXPECT_EQ(seen.ReceiveTimeout.count(), 6000);
    const auto request = CloudTimeSntp::BuildRequest(kSent);
    EXPECT_EQ(seen.Payload, std::vector<std::uint8_t>(request.begin(), request.end()));
}

} // namespace
