#include "platform/net/DatagramExchange.h"

#include "platform/net/NameResolver.h"
#include "platform/net/UdpSocket.h"

namespace platform {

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
    std::vector<std::uint8_t> reply(request.MaxReplyBytes);
    Result<std::size_t> received = socket.Receive(reply);
    if (!received) {
        return received.ToStatus();
    }
    reply.resize(received.Value());
    return reply;
}

Result<std::vector<std::uint8_t>> ScriptedDatagramExchange::Exchange(const DatagramRequest& request) {
    m_count.fetch_add(1);
    return m_handler(request);
}

int ScriptedDatagramExchange::ExchangeCount() const {
    return m_count.load();
}

} // namespace platform
