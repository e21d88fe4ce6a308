#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An IPv4 address in host byte order.
struct Ipv4Address {
    std::uint32_t Value = 0;

    static constexpr Ipv4Address Loopback() { return Ipv4Address{0x7F000001u}; }
    // Dotted quad only ("127.0.0.1"); anything else is empty.
    static std::optional<Ipv4Address> Parse(std::string_view text);

    std::string ToString() const;
    bool IsLoopback() const { return (Value >> 24) == 127; }

    friend constexpr bool operator==(Ipv4Address a, Ipv4Address b) { return a.Value == b.Value; }
};

} // namespace platform
