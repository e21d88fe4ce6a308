/*
 * Sends one datagram and returns the answer, either over a real UDP socket or from a function. The
 * system version resolves the host, opens a socket, sets time-outs, connects and sends, returning
 * the first failure, then leaves the wait to ReceiveAnswer. Each call has its own socket, so
 * parallel calls share no state here. Parallel calls to the scripted version share its handler,
 * which may be entered by several threads at once.
 */
#include "platform/net/DatagramExchange.h"

#include "platform/net/NameResolver.h"
#include "platform/net/UdpSocket.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Reads datagrams until one is the answer or the receive time-out, counted from the first read, is spent.
Result<std::vector<std::uint8_t>> ReceiveAnswer(UdpSocket& socket, const DatagramRequest& request) {
    const SteadyClock::time_point deadline = SteadyClock::now() + request.ReceiveTimeout;
    std::optional<std::vector<std::uint8_t>> skipped;
    for (;;) {
        // Allocated anew in each round because the previous buffer may have been moved into
        // skipped. It starts at the full limit and is trimmed to the size received.
        std::vector<std::uint8_t> reply(request.MaxReplyBytes);
        Result<std::size_t> received = socket.Receive(reply);
        if (!received) {
            // Once something has been skipped, the last such datagram is returned in place of the
            // receive error.
            return skipped ? Result<std::vector<std::uint8_t>>(std::move(*skipped)) : received.ToStatus();
        }
        reply.resize(received.Value());
        if (!request.IsAnswer || request.IsAnswer(reply)) {
            return reply;
        }
        skipped = std::move(reply);
        // Cuts the next wait to what remains: with 6000 ms in all and a stray after 2000, the next
        // read gets about 4000. With the full time-out each time, a stream of strays could prolong
        // the exchange without end.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
        // A zero time-out would wait for ever.
        if (left.count() <= 0 ||
            !socket.SetTimeouts(request.SendTimeout, std::max(left, std::chrono::milliseconds(1)))) {
            return std::move(*skipped);
        }
    }
}

} // namespace

Result<std::vector<std::uint8_t>> SystemDatagramExchange::Exchange(const DatagramRequest& request) {
    Result<Ipv4Address> address = NameResolver::FirstIpv4(request.Host);
    if (!address) {
        return address.ToStatus();
    }
    Result<UdpSocket> opened = UdpSocket::Open();
    if (!opened) {
        return opened.ToStatus();
    }
    UdpSocket& socket = opened.Value();
    if (Status status = socket.SetTimeouts(request.SendTimeout, request.ReceiveTimeout); !status) {
        return status;
    }
    // Connecting a UDP socket sends nothing; it fixes the peer, so datagrams from other addresses
    // are not delivered to it.
    if (Status status = socket.Connect(address.Value(), request.Port); !status) {
        return status;
    }
    Result<std::size_t> sent = socket.Send(request.Payload);
    if (!sent) {
        return sent.ToStatus();
    }
    if (sent.Value() != request.Payload.size()) {
        return Status::Error("sent " + std::to_string(sent.Value()) + " of " +
                             std::to_string(request.Payload.size()) + " bytes");
    }
    return ReceiveAnswer(socket, request);
}

Result<std::vector<std::uint8_t>> ScriptedDatagramExchange::Exchange(const DatagramRequest& request) {
    // Counted before the handler runs, so a handler that reads the count finds its own call
    // included.
    m_count.fetch_add(1);
    return m_handler(request);
}

int ScriptedDatagramExchange::ExchangeCount() const {
    return m_count.load();
}

} // namespace platform
