#include "platform/net/DatagramExchange.h"

#include "platform/net/Network.h"
#include "platform/net/UdpSocket.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::Ipv4Address;
using platform::UdpSocket;

// Answers each datagram on 127.0.0.1 with its bytes reversed, `extra` bytes of 0xEE appended.
class ReversingResponder {
public:
    explicit ReversingResponder(std::size_t extra = 0) : m_socket(UdpSocket::Open().Value()), m_extra(extra) {
        EXPECT_TRUE(m_socket.Bind(Ipv4Address::Loopback(), 0));
        EXPECT_TRUE(m_socket.SetTimeouts(100ms, 20ms));
        m_thread = std::thread([this] { Serve(); });
    }
    ~ReversingResponder() {
        m_stop = true;
        m_thread.join();
    }
    std::uint16_t Port() const { return m_socket.LocalPort(); }

private:
    void Serve() {
        std::vector<std::uint8_t> buffer(2048);
        while (!m_stop) {
            platform::Result<platform::UdpPeer> peer = m_socket.ReceiveFrom(buffer);
            if (!peer) {
                continue;
            }
            std::vector<std::uint8_t> reply(buffer.begin(),
                                            buffer.begin() + static_cast<long>(peer.Value().Size));
            std::reverse(reply.begin(), reply.end());
            reply.insert(reply.end(), m_extra, 0xEE);
            (void)m_socket.SendTo(reply, peer.Value().Address, peer.Value().Port);
        }
    }

    UdpSocket m_socket;
    std::size_t m_extra;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

platform::DatagramRequest RequestTo(const std::string& host, std::uint16_t port) {
    platform::DatagramRequest request;
    request.Host = host;
    request.Port = port;
    request.Payload = {1, 2, 3, 4};
    request.SendTimeout = 1000ms;
    request.ReceiveTimeout = 2000ms;
    return request;
}

TEST(DatagramExchangeTest, AnExchangeWithALoopbackServerGetsItsAnswer) {
    ReversingResponder responder;
    platform::SystemDatagramExchange exchange;
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const auto reply = exchange.Exchange(RequestTo(host, responder.Port()));
        ASSERT_TRUE(reply) << host << ": " << reply.Error();
        EXPECT_EQ(reply.Value(), (std::vector<std::uint8_t>{4, 3, 2, 1})) << host;
    }
}

TEST(DatagramExchangeTest, ALongerReplyIsCutToTheLimit) {
    ReversingResponder responder(100);
    platform::SystemDatagramExchange exchange;
    platform::DatagramRequest request = RequestTo("127.0.0.1", responder.Port());
    request.MaxReplyBytes = 48;
    const auto reply = exchange.Exchange(request);
    ASSERT_TRUE(reply) << reply.Error();
    EXPECT_EQ(reply.Value().size(), 48u);
}

TEST(DatagramExchangeTest, SilenceRefusalAndBadNamesAreErrorsWithTheirReason) {
    UdpSocket silent = UdpSocket::Open().Value();
    ASSERT_TRUE(silent.Bind(Ipv4Address::Loopback(), 0));
    std::uint16_t closedPort = 0;
    {
        UdpSocket closed = UdpSocket::Open().Value();
        ASSERT_TRUE(closed.Bind(Ipv4Address::Loopback(), 0));
        closedPort = closed.LocalPort();
    }
    platform::SystemDatagramExchange exchange;

    platform::DatagramRequest quiet = RequestTo("127.0.0.1", silent.LocalPort());
    quiet.ReceiveTimeout = 30ms;
    const auto timedOut = exchange.Exchange(quiet);
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(timedOut.Error(), "receive timed out after 30 ms");

    const auto refused = exchange.Exchange(RequestTo("127.0.0.1", closedPort));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error(), "receive failed: Connection refused");

    const auto unnamed = exchange.Exchange(RequestTo("", 123));
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.Error(), "no host name");
}

TEST(DatagramExchangeTest, TheInstalledExchangeServesUntilItsScopeEnds) {
    platform::DatagramExchange& system = platform::Network::Datagrams();
    platform::ScriptedDatagramExchange scripted([](const platform::DatagramRequest& request) {
        return platform::Result<std::vector<std::uint8_t>>(request.Payload);
    });
    {
        const platform::ScopedDatagramExchange scope(scripted);
        EXPECT_EQ(&platform::Network::Datagrams(), &scripted);
        const auto echoed = platform::Network::Datagrams().Exchange(RequestTo("anywhere", 1));
        ASSERT_TRUE(echoed);
        EXPECT_EQ(echoed.Value(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    }
    EXPECT_EQ(&platform::Network::Datagrams(), &system);
    EXPECT_EQ(scripted.ExchangeCount(), 1);
}

} // namespace
