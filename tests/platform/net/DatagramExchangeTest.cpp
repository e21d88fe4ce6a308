/*
 * Sends real UDP datagrams over loopback through SystemDatagramExchange and checks the reply
 * bytes, the size limit, the answer filter and the error texts. ReversingResponder plays the
 * server on its own thread, so a test can block in Exchange while the reply is being made.
 * RequestTo supplies the common request, which a test then adjusts before sending. The last test
 * needs no socket: it swaps a scripted exchange into platform::Network and checks that the former
 * one returns when the scope ends.
 */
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

// Answers each datagram on 127.0.0.1 with its bytes reversed, `extra` bytes of 0xEE appended; with more
// copies, each further one carries one more of those bytes.
class ReversingResponder {
public:
    explicit ReversingResponder(std::size_t extra = 0, std::size_t copies = 1)
        : m_socket(UdpSocket::Open().Value()), m_extra(extra), m_copies(copies) {
        // Binding to port 0 lets the system choose a free port. It happens before the thread
        // starts, so Port() is valid as soon as the constructor returns.
        EXPECT_TRUE(m_socket.Bind(Ipv4Address::Loopback(), 0));
        // The time-outs make an idle ReceiveFrom give up, so Serve gets back to its check of
        // m_stop. Without them the join in the destructor could wait forever.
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
            // An idle time-out ends up here as well, which makes this the normal path back to the
            // stop check.
            if (!peer) {
                continue;
            }
            std::vector<std::uint8_t> reply(buffer.begin(),
                                            buffer.begin() + static_cast<long>(peer.Value().Size));
            // The request's {1, 2, 3, 4} goes back as {4, 3, 2, 1}, so a client that handed back
            // its own payload would not pass.
            std::reverse(reply.begin(), reply.end());
            reply.insert(reply.end(), m_extra, 0xEE);
            for (std::size_t copy = 0; copy < m_copies; ++copy) {
                (void)m_socket.SendTo(reply, peer.Value().Address, peer.Value().Port);
                // Growing the reply after each send makes the copies tell apart by size: with
                // m_extra 0 and three copies, a 4-byte request gets 4, 5 and 6 bytes.
                reply.push_back(0xEE);
            }
        }
    }

    UdpSocket m_socket;
    std::size_t m_extra;
    std::size_t m_copies;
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
    // The second host has to be resolved by name first, while the first is already an address.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        const auto reply = exchange.Exchange(RequestTo(host, responder.Port()));
        ASSERT_TRUE(reply) << host << ": " << reply.Error();
        EXPECT_EQ(reply.Value(), (std::vector<std::uint8_t>{4, 3, 2, 1})) << host;
    }
}

TEST(DatagramExchangeTest, ALongerReplyIsCutToTheLimit) {
    // The responder sends 4 + 100 = 104 bytes, of which 48 may be kept. The cut reply still counts
    // as a success.
    ReversingResponder responder(100);
    platform::SystemDatagramExchange exchange;
    platform::DatagramRequest request = RequestTo("127.0.0.1", responder.Port());
    request.MaxReplyBytes = 48;
    const auto reply = exchange.Exchange(request);
    ASSERT_TRUE(reply) << reply.Error();
    EXPECT_EQ(reply.Value().size(), 48u);
}

TEST(DatagramExchangeTest, DatagramsThatAreNoAnswerAreSkippedUntilTheTimeOut) {
    ReversingResponder responder(0, 3);
    platform::SystemDatagramExchange exchange;
    platform::DatagramRequest request = RequestTo("127.0.0.1", responder.Port());
    // The replies have 4, 5 and 6 bytes, so this filter turns down two datagrams before it accepts
    // the third.
    request.IsAnswer = [](std::span<const std::uint8_t> reply) {
        return reply.size() == 6;
    };
    const auto third = exchange.Exchange(request);
    ASSERT_TRUE(third) << third.Error();
    EXPECT_EQ(third.Value(), (std::vector<std::uint8_t>{4, 3, 2, 1, 0xEE, 0xEE}));

    request.IsAnswer = [](std::span<const std::uint8_t>) {
        return false;
    };
    // Nothing passes the filter now, so the exchange runs for its full receive time-out; a short
    // one keeps the test quick. Having received something, it succeeds with the last datagram
    // instead of reporting a time-out.
    request.ReceiveTimeout = 50ms;
    const auto none = exchange.Exchange(request);
    ASSERT_TRUE(none) << none.Error();
    EXPECT_EQ(none.Value().size(), 6u) << "the last datagram skipped, for the caller to judge";
}

TEST(DatagramExchangeTest, SilenceRefusalAndBadNamesAreErrorsWithTheirReason) {
    // This socket is bound but never read or answered. Its port is open, so the sender gets no
    // refusal and has to time out.
    UdpSocket silent = UdpSocket::Open().Value();
    ASSERT_TRUE(silent.Bind(Ipv4Address::Loopback(), 0));
    std::uint16_t closedPort = 0;
    {
        // Binds a socket just to learn a free port number. Leaving the block gives the port up, so
        // that a datagram sent there is refused.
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
    // Sending to a closed UDP port succeeds locally; the refusal comes back afterwards, which is
    // why the receive step reports it.
    EXPECT_EQ(refused.Error(), "receive failed: Connection refused");

    const auto unnamed = exchange.Exchange(RequestTo("", 123));
    ASSERT_FALSE(unnamed);
    EXPECT_EQ(unnamed.Error(), "no host name");
}

TEST(DatagramExchangeTest, TheInstalledExchangeServesUntilItsScopeEnds) {
    platform::DatagramExchange& system = platform::Network::Datagrams();
    // Declared outside the inner block, so it outlives the scope that installs it and its count
    // can still be read afterwards.
    platform::ScriptedDatagramExchange scripted([](const platform::DatagramRequest& request) {
        return platform::Result<std::vector<std::uint8_t>>(request.Payload);
    });
    {
        const platform::ScopedDatagramExchange scope(scripted);
        EXPECT_EQ(&platform::Network::Datagrams(), &scripted);
        // The host need not exist: the scripted handler looks at the payload alone and returns it
        // unreversed.
        const auto echoed = platform::Network::Datagrams().Exchange(RequestTo("anywhere", 1));
        ASSERT_TRUE(echoed);
        EXPECT_EQ(echoed.Value(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    }
    EXPECT_EQ(&platform::Network::Datagrams(), &system);
    EXPECT_EQ(scripted.ExchangeCount(), 1);
}

} // namespace
