#pragma once

#include "platform/net/Ipv4Address.h"
#include "platform/net/UdpSocket.h"
#include "platform/scene/DateTime.h"
#include "services/CloudTimeSntp.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace test_support {

// An SNTP server on the loopback interface that answers with this machine's clock, so a program's network
// clock gets ready (and a city can be entered) without a network. A server that lies answers that many
// seconds ahead (or behind, when negative).
class LoopbackTimeServer {
public:
    explicit LoopbackTimeServer(std::int64_t secondsAhead = 0) : m_millisecondsAhead(secondsAhead * 1000) {
        auto socket = platform::UdpSocket::Open();
        if (!socket) {
            return;
        }
        m_socket.emplace(std::move(socket.Value()));
        (void)m_socket->SetTimeouts(std::chrono::milliseconds(200), std::chrono::milliseconds(100));
        if (!m_socket->Bind(platform::Ipv4Address::Loopback(), 0)) {
            return;
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackTimeServer() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    LoopbackTimeServer(const LoopbackTimeServer&) = delete;
    LoopbackTimeServer& operator=(const LoopbackTimeServer&) = delete;

    std::string Address() const {
        return "127.0.0.1:" + std::to_string(m_socket ? m_socket->LocalPort() : 0);
    }

private:
    void Serve() {
        std::array<std::uint8_t, 512> buffer{};
        while (!m_stop) {
            auto peer = m_socket->ReceiveFrom(buffer);
            if (!peer) {
                continue;
            }
            const auto now = platform::DateTime::FromUnixMilliseconds(
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count() +
                m_millisecondsAhead);
            const auto reply = CloudTimeSntp::BuildReply(std::span(buffer.data(), peer.Value().Size), now);
            (void)m_socket->SendTo(reply, peer.Value().Address, peer.Value().Port);
        }
    }

    const std::int64_t m_millisecondsAhead;
    std::optional<platform::UdpSocket> m_socket;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

} // namespace test_support
