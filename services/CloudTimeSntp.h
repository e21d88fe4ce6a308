#pragma once

#include "platform/net/DatagramExchange.h"
#include "platform/scene/DateTime.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// An NTP timestamp: seconds since 1900-01-01 00:00:00 UTC (modulo 2^32, so eras repeat every 136 years)
// and the fraction of a second in units of 2^-32 s.
struct NtpTimestamp {
    std::uint32_t Seconds = 0;
    std::uint32_t Fraction = 0;

    bool IsZero() const { return Seconds == 0 && Fraction == 0; }
    friend bool operator==(const NtpTimestamp&, const NtpTimestamp&) = default;
};

enum class SntpVerdict {
    Accepted,
    Rejected,
    // The server's own answer with stratum 0: a kiss code (DENY, RSTR, RATE, ...) instead of a time.
    KissOfDeath,
};

// What an SNTP exchange came to: the network time when accepted, else what was wrong with it.
struct SntpReply {
    SntpVerdict Verdict = SntpVerdict::Rejected;
    platform::DateTime NetworkTime;
    std::string Problem;
    // The four letters of a kiss-o'-death, unprintable ones as '?'.
    std::string KissCode;

    bool IsAccepted() const { return Verdict == SntpVerdict::Accepted; }
};

// One SNTP attempt: everything the worker thread needs, copied, so it never touches the clock.
struct SntpAttempt {
    std::string Host;
    std::uint16_t Port = 123;
    NtpTimestamp Transmit;
    // The device's UTC time when the attempt began: picks the NTP era and bounds the offset.
    platform::DateTime DeviceUtc;
    // Each way: for the request to leave and for the answer, however many stray datagrams come first.
    std::chrono::milliseconds Timeout{6000};
};

// The client side of SNTP (a 48-byte request, a checked reply) and, for local responders, the server side.
class CloudTimeSntp {
public:
    static constexpr std::size_t kPacketSize = 48;
    static constexpr std::uint16_t kDefaultPort = 123;
    // 50 years of 365.25 days: no believable device clock is further off than this.
    static constexpr std::int64_t kMaxOffsetSeconds = 1'577'880'000;

    // "host" or "host:port"; empty when the port is not a number from 1 to 65535.
    static std::optional<std::pair<std::string, std::uint16_t>> SplitServer(std::string_view server);
    // Unpredictable, so a reply that does not echo it was not sent in answer to us.
    static NtpTimestamp RandomTransmitTimestamp();

    // Leap indicator 0, version 3, mode 3 (client); the transmit timestamp in bytes 40-47.
    static std::array<std::uint8_t, kPacketSize> BuildRequest(NtpTimestamp transmit);
    // Believes a reply only when it is a synchronised server's answer to this very request.
    static SntpReply CheckReply(std::span<const std::uint8_t> reply, NtpTimestamp sentTransmit,
                                platform::DateTime deviceUtc);
    // Sends the request and checks the answer; datagrams that are no believable answer to it are skipped
    // until one is or the receive time-out ends. Blocking: runs on a worker thread.
    static SntpReply Run(platform::DatagramExchange& exchange, const SntpAttempt& attempt);

    // A stratum-2 server's answer to a request, with every timestamp at serverUtc.
    static std::array<std::uint8_t, kPacketSize> BuildReply(std::span<const std::uint8_t> request,
                                                            platform::DateTime serverUtc);

    static NtpTimestamp ToNtp(platform::DateTime utc);
    // The time of the era nearest to `near`, to the millisecond.
    static std::optional<platform::DateTime> FromNtp(NtpTimestamp timestamp, platform::DateTime near);

    static NtpTimestamp ReadTimestamp(std::span<const std::uint8_t> packet, std::size_t offset);
    static void WriteTimestamp(std::span<std::uint8_t> packet, std::size_t offset, NtpTimestamp timestamp);
};
