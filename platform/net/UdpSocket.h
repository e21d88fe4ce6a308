#pragma once

#include "platform/net/Ipv4Address.h"
#include "platform/storage/Status.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Where a datagram came from.
struct UdpPeer {
    Ipv4Address Address;
    std::uint16_t Port = 0;
    std::size_t Size = 0;
};

// A blocking IPv4 datagram socket, closed with its owner. Calls block up to the time-outs set.
class UdpSocket {
public:
    static Result<UdpSocket> Open();

    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;
    ~UdpSocket();

    // Zero means "wait for ever".
    Status SetTimeouts(std::chrono::milliseconds send, std::chrono::milliseconds receive);
    // Port 0 takes a free port; LocalPort() tells which.
    Status Bind(Ipv4Address address, std::uint16_t port);
    std::uint16_t LocalPort() const;
    // Fixes the peer for Send and Receive; replies from other peers are dropped by the system.
    Status Connect(Ipv4Address address, std::uint16_t port);

    Result<std::size_t> Send(std::span<const std::uint8_t> payload);
    // One datagram; a longer one is cut to the buffer's size.
    Result<std::size_t> Receive(std::span<std::uint8_t> buffer);
    Result<std::size_t> SendTo(std::span<const std::uint8_t> payload, Ipv4Address address,
                               std::uint16_t port);
    Result<UdpPeer> ReceiveFrom(std::span<std::uint8_t> buffer);

    bool IsOpen() const { return m_descriptor >= 0; }

private:
    explicit UdpSocket(int descriptor) : m_descriptor(descriptor) {}
    void Close();

    int m_descriptor = -1;
    std::chrono::milliseconds m_receiveTimeout{0};
    std::chrono::milliseconds m_sendTimeout{0};
};

} // namespace platform
