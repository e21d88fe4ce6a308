/*
 * Converts between dotted text and a 32-bit number with the first octet in the top byte. Parse
 * wants exactly four decimal parts and nothing around them; ToString writes the parts back without
 * leading zeros.
 */
#include "platform/net/Ipv4Address.h"

#include <charconv>

namespace platform {

std::optional<Ipv4Address> Ipv4Address::Parse(std::string_view text) {
    std::uint32_t value = 0;
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (cursor == end || *cursor != '.') {
                return std::nullopt;
            }
            ++cursor;
        }
        if (cursor == end || *cursor < '0' || *cursor > '9') {
            return std::nullopt;
        }
        unsigned octet = 0;
        const auto [next, error] = std::from_chars(cursor, end, octet);
        // The length test refuses parts such as "0001", whose value alone would pass.
        if (error != std::errc() || octet > 255 || next - cursor > 3) {
            return std::nullopt;
        }
        value = (value << 8) | octet;
        cursor = next;
    }
    if (cursor != end) {
        return std::nullopt;
    }
    return Ipv4Address{value};
}

std::string Ipv4Address::ToString() const {
    return std::to_string(Value >> 24) + "." + std::to_string((Value >> 16) & 0xFF) + "." +
           std::to_string((Value >> 8) & 0xFF) + "." + std::to_string(Value & 0xFF);
}

} // namespace platform
