/*
 * Asks a time server for the current time in a single datagram exchange and turns the answer into
 * a UTC moment or a reason for refusing it. Run sends a request built from an SntpAttempt and lets
 * CheckReply judge what comes back. The random transmit timestamp ties the two together, since a
 * server must echo it as the originate timestamp. NTP seconds wrap at 2^32, so the device clock is
 * passed along to pick the era. No state is kept between calls: everything travels through
 * parameters and results.
 */
#include "services/CloudTimeSntp.h"

#include <charconv>
#include <cstdlib>
#include <random>

namespace {

// 70 years with 17 leap days are 25,567 days, times 86,400 s.
constexpr std::int64_t kSecondsFrom1900To1970 = 2'208'988'800;
constexpr std::int64_t kEraSeconds = std::int64_t{1} << 32;
// The DateTime tick count at NTP second 0; subtracting it from Ticks() gives ticks since 1900.
constexpr std::int64_t kTicks1900 =
    platform::DateTime::kUnixEpochTicks - kSecondsFrom1900To1970 * platform::DateTime::kTicksPerSecond;

// Byte offsets in the 48-byte packet. A timestamp takes 8 bytes, so the transmit timestamp fills
// bytes 40 to 47, the last ones.
constexpr std::size_t kReferenceIdOffset = 12;
constexpr std::size_t kReferenceTimestampOffset = 16;
constexpr std::size_t kOriginateOffset = 24;
constexpr std::size_t kReceiveOffset = 32;
constexpr std::size_t kTransmitOffset = 40;

constexpr int kModeServer = 4;
constexpr int kLeapUnsynchronised = 3;

// C++ division rounds toward zero, which would put moments before 1900 in the wrong second and
// negative distances in the wrong era. This rounds down: -1 / 4 gives quotient 0 with a remainder
// and differing signs, so the result is -1.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) {
        --quotient;
    }
    return quotient;
}

SntpReply Rejected(std::string problem) {
    return SntpReply{SntpVerdict::Rejected, {}, std::move(problem), {}};
}

// The four ASCII letters a kiss-o'-death carries in its reference id.
std::string KissCode(std::span<const std::uint8_t> reply) {
    std::string code;
    // Needs at least 16 bytes, which CheckReply's size test guarantees. The code always comes out
    // four characters long, because unprintable bytes are replaced and not dropped.
    for (std::size_t i = 0; i < 4; ++i) {
        const char letter = static_cast<char>(reply[kReferenceIdOffset + i]);
        code += (letter >= 0x20 && letter < 0x7F) ? letter : '?';
    }
    return code;
}

} // namespace

std::optional<std::pair<std::string, std::uint16_t>> CloudTimeSntp::SplitServer(std::string_view server) {
    // Without a colon the whole text is the host and the default port applies. With one, the last
    // colon splits the text, and "host:" is refused for its empty port.
    const size_t colon = server.rfind(':');
    if (colon == std::string_view::npos) {
        if (server.empty()) {
            return std::nullopt;
        }
        return std::pair{std::string(server), kDefaultPort};
    }
    const std::string_view host = server.substr(0, colon);
    const std::string_view portText = server.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that is no digit, so "123x" parses as 123 and only
    // the end test refuses it. A number too large for unsigned is reported through error.
    if (host.empty() || portText.empty() || error != std::errc() ||
        end != portText.data() + portText.size() || port == 0 || port > 65535) {
        return std::nullopt;
    }
    return std::pair{std::string(host), static_cast<std::uint16_t>(port)};
}

NtpTimestamp CloudTimeSntp::RandomTransmitTimestamp() {
    std::random_device device;
    NtpTimestamp timestamp;
    // Zero stands for a missing timestamp, and a reply with a blank originate field would match
    // it, so zero is drawn again. The default value is zero, which makes the loop run at least
    // once.
    while (timestamp.IsZero()) {
        timestamp = NtpTimestamp{static_cast<std::uint32_t>(device()), static_cast<std::uint32_t>(device())};
    }
    return timestamp;
}

std::array<std::uint8_t, CloudTimeSntp::kPacketSize> CloudTimeSntp::BuildRequest(NtpTimestamp transmit) {
    std::array<std::uint8_t, kPacketSize> request{};
    request[0] = 0x1B;
    WriteTimestamp(request, kTransmitOffset, transmit);
    return request;
}

SntpReply CloudTimeSntp::CheckReply(std::span<const std::uint8_t> reply, NtpTimestamp sentTransmit,
                                    platform::DateTime deviceUtc) {
    // Every read below uses a fixed offset within 48 bytes, so this test must stay first. Longer
    // replies pass and their extra bytes are ignored.
    if (reply.size() < kPacketSize) {
        return Rejected("reply of " + std::to_string(reply.size()) + " bytes, expected at least 48");
    }
    // The first byte packs 2 bits of leap indicator, 3 of version and 3 of mode: 0x24 is 00 100
    // 100, so leap 0, version 4, mode 4.
    const int leap = reply[0] >> 6;
    const int version = (reply[0] >> 3) & 0x7;
    const int mode = reply[0] & 0x7;
    const int stratum = reply[1];
    if (mode != kModeServer) {
        return Rejected("reply mode " + std::to_string(mode) + ", expected 4 (server)");
    }
    if (version != 3 && version != 4) {
        return Rejected("reply version " + std::to_string(version) + ", expected 3 or 4");
    }
    // Checked before anything else is believed, so a forged packet cannot even make us drop a server.
    if (ReadTimestamp(reply, kOriginateOffset) != sentTransmit) {
        return Rejected("reply does not answer our request (originate timestamp differs)");
    }
    // Tested before the leap indicator because a kiss-o'-death may also carry leap 3. It would
    // then count as Rejected, and Run would skip it and wait on instead of reporting the server's
    // refusal.
    if (stratum == 0) {
        const std::string code = KissCode(reply);
        return SntpReply{SntpVerdict::KissOfDeath, {}, "kiss-o'-death " + code + " from the server", code};
    }
    if (leap == kLeapUnsynchronised) {
        return Rejected("server clock not synchronised (leap indicator 3)");
    }
    if (stratum > 15) {
        return Rejected("reply stratum " + std::to_string(stratum) + ", expected 1 to 15");
    }
    if (ReadTimestamp(reply, kReceiveOffset).IsZero()) {
        return Rejected("reply without receive timestamp");
    }
    const NtpTimestamp transmit = ReadTimestamp(reply, kTransmitOffset);
    if (transmit.IsZero()) {
        return Rejected("reply without transmit timestamp");
    }
    // FromNtp picks the era nearest to the device clock, so the result lies within about 68 years
    // of it whatever the server sent. The 50-year limit below is tighter than that and can
    // therefore still refuse a reply.
    const std::optional<platform::DateTime> network = FromNtp(transmit, deviceUtc);
    if (!network) {
        return Rejected("reply time out of range");
    }
    const std::int64_t offset = network->TicksSince(deviceUtc) / platform::DateTime::kTicksPerSecond;
    if (std::llabs(offset) > kMaxOffsetSeconds) {
        return Rejected("reply time is " + std::to_string(offset) +
                        " s from the device clock, more than 50 years");
    }
    return SntpReply{SntpVerdict::Accepted, *network, {}, {}};
}

SntpReply CloudTimeSntp::Run(platform::DatagramExchange& exchange, const SntpAttempt& attempt) {
    const auto request = BuildRequest(attempt.Transmit);
    platform::DatagramRequest datagram;
    datagram.Host = attempt.Host;
    datagram.Port = attempt.Port;
    datagram.Payload.assign(request.begin(), request.end());
    datagram.SendTimeout = attempt.Timeout;
    datagram.ReceiveTimeout = attempt.Timeout;
    // Anything but Rejected ends the wait, a kiss-o'-death included. The capture by reference
    // relies on attempt outliving the exchange, which blocks until it is done.
    datagram.IsAnswer = [&attempt](std::span<const std::uint8_t> reply) {
        return CheckReply(reply, attempt.Transmit, attempt.DeviceUtc).Verdict != SntpVerdict::Rejected;
    };
    platform::Result<std::vector<std::uint8_t>> reply = exchange.Exchange(datagram);
    if (!reply) {
        return Rejected(reply.Error());
    }
    // The filter above yields only yes or no, so the datagram is checked again for its time or
    // kiss code. The inputs are the same, and so is the verdict.
    return CheckReply(reply.Value(), attempt.Transmit, attempt.DeviceUtc);
}

std::array<std::uint8_t, CloudTimeSntp::kPacketSize>
CloudTimeSntp::BuildReply(std::span<const std::uint8_t> request, platform::DateTime serverUtc) {
    std::array<std::uint8_t, kPacketSize> reply{};
    // The answer repeats the version of the request; an empty request gets version 3, making the
    // first byte 3 << 3 | 4 = 0x1C.
    const int version = request.empty() ? 3 : (request[0] >> 3) & 0x7;
    reply[0] = static_cast<std::uint8_t>((version << 3) | kModeServer);
    reply[1] = 2;
    reply[2] = 6;
    reply[3] = 0xEC;
    reply[kReferenceIdOffset] = 127;
    reply[kReferenceIdOffset + 3] = 1;
    const NtpTimestamp now = ToNtp(serverUtc);
    WriteTimestamp(reply, kReferenceTimestampOffset, now);
    // A shorter request has no transmit timestamp to echo. The originate field then stays zero,
    // and CheckReply refuses it for any nonzero sent timestamp.
    if (request.size() >= kPacketSize) {
        WriteTimestamp(reply, kOriginateOffset, ReadTimestamp(request, kTransmitOffset));
    }
    WriteTimestamp(reply, kReceiveOffset, now);
    WriteTimestamp(reply, kTransmitOffset, now);
    return reply;
}

NtpTimestamp CloudTimeSntp::ToNtp(platform::DateTime utc) {
    const std::int64_t ticks = utc.Ticks() - kTicks1900;
    // Rounding down keeps the remainder at zero or above, as the unsigned fraction needs. Half a
    // second before 1900 becomes second -1 plus half a second.
    const std::int64_t seconds = FloorDiv(ticks, platform::DateTime::kTicksPerSecond);
    const std::int64_t remainder = ticks - seconds * platform::DateTime::kTicksPerSecond;
    const std::uint64_t fraction = (static_cast<std::uint64_t>(remainder) << 32) /
                                   static_cast<std::uint64_t>(platform::DateTime::kTicksPerSecond);
    // The cast keeps the seconds modulo 2^32 and so drops the era, which FromNtp restores.
    return NtpTimestamp{static_cast<std::uint32_t>(seconds), static_cast<std::uint32_t>(fraction)};
}

std::optional<platform::DateTime> CloudTimeSntp::FromNtp(NtpTimestamp timestamp, platform::DateTime near) {
    const std::int64_t nearSeconds = FloorDiv(near.Ticks() - kTicks1900, platform::DateTime::kTicksPerSecond);
    // Adding half an era before rounding down selects the nearest era. With the device 10 s into
    // era 1 and a timestamp of 2^32 - 5, the difference is 15, the era is 0, and the result lies
    // 15 s before the device time.
    const std::int64_t era = FloorDiv(nearSeconds - timestamp.Seconds + kEraSeconds / 2, kEraSeconds);
    // The fraction is widened to 64 bits before multiplying, then cut to whole milliseconds:
    // 0x80000000 * 1000 >> 32 is 500.
    const std::uint64_t milliseconds = static_cast<std::uint64_t>(timestamp.Seconds) * 1000 +
                                       ((static_cast<std::uint64_t>(timestamp.Fraction) * 1000) >> 32);
    const std::int64_t ticks =
        kTicks1900 + era * kEraSeconds * platform::DateTime::kTicksPerSecond +
        static_cast<std::int64_t>(milliseconds) * platform::DateTime::kTicksPerMillisecond;
    return platform::DateTime::FromTicks(ticks, platform::DateTimeKind::Utc);
}

NtpTimestamp CloudTimeSntp::ReadTimestamp(std::span<const std::uint8_t> packet, std::size_t offset) {
    // Network byte order, highest byte first. Each byte is widened to 32 unsigned bits before
    // shifting, since a plain byte would become a signed int and could overflow at << 24. Nothing
    // checks the bounds: the caller must supply 8 bytes from offset on.
    auto read32 = [&](std::size_t at) {
        return (std::uint32_t{packet[at]} << 24) | (std::uint32_t{packet[at + 1]} << 16) |
               (std::uint32_t{packet[at + 2]} << 8) | std::uint32_t{packet[at + 3]};
    };
    return NtpTimestamp{read32(offset), read32(offset + 4)};
}

void CloudTimeSntp::WriteTimestamp(std::span<std::uint8_t> packet, std::size_t offset,
                                   NtpTimestamp timestamp) {
    // Mirrors read32, so a timestamp written here reads back equal, which the originate comparison
    // depends on. The same 8 bytes must be available.
    auto write32 = [&](std::size_t at, std::uint32_t value) {
        packet[at] = static_cast<std::uint8_t>(value >> 24);
        packet[at + 1] = static_cast<std::uint8_t>(value >> 16);
        packet[at + 2] = static_cast<std::uint8_t>(value >> 8);
        packet[at + 3] = static_cast<std::uint8_t>(value);
    };
    write32(offset, timestamp.Seconds);
    write32(offset + 4, timestamp.Fraction);
}
