/*
 * Owns one IPv4 UDP descriptor and turns failed system calls into errors with readable text. Open
 * creates the descriptor, and SetTimeouts, Bind and Connect configure it. Data then moves either
 * through Send and Receive with the connected peer, or through SendTo and ReceiveFrom with an
 * address on each call. Callers see ports and addresses in host byte order; the conversion happens
 * next to the system calls.
 */
#include "platform/net/UdpSocket.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform {

namespace {

std::string SystemError(int error) {
    return std::system_category().message(error);
}

sockaddr_in ToSocketAddress(Ipv4Address address, std::uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address.Value);
    return result;
}

// Splits into whole seconds and the remainder in microseconds: 1500 ms becomes 1 s and 500000 us.
timeval ToTimeval(std::chrono::milliseconds duration) {
    timeval result{};
    result.tv_sec = static_cast<time_t>(duration.count() / 1000);
    result.tv_usec = static_cast<suseconds_t>((duration.count() % 1000) * 1000);
    return result;
}

// A blocking socket reports an expired time-out with either code; POSIX lets the two differ, so
// both are tested.
bool IsTimeout(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// Takes the error as a number because building the text could change errno. The time-out is used
// only for the message.
Status TransferError(const char* what, int error, std::chrono::milliseconds timeout) {
    if (IsTimeout(error)) {
        return Status::Error(std::string(what) + " timed out after " + std::to_string(timeout.count()) +
                             " ms");
    }
    return Status::Error(std::string(what) + " failed: " + SystemError(error));
}

} // namespace

Result<UdpSocket> UdpSocket::Open() {
    // SOCK_CLOEXEC set at creation leaves no moment in which another thread's fork and exec could
    // inherit the descriptor.
    const int descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (descriptor < 0) {
        return Status::Error("cannot open a UDP socket: " + SystemError(errno));
    }
    return UdpSocket(descriptor);
}

// The source is left with -1, so just one of the two objects closes the descriptor.
UdpSocket::UdpSocket(UdpSocket&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_receiveTimeout(other.m_receiveTimeout),
      m_sendTimeout(other.m_sendTimeout) {}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    // Without this test a self-move would close the socket and then keep -1.
    if (this != &other) {
        Close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_receiveTimeout = other.m_receiveTimeout;
        m_sendTimeout = other.m_sendTimeout;
    }
    return *this;
}

UdpSocket::~UdpSocket() {
    Close();
}

void UdpSocket::Close() {
    // Zero is a valid descriptor, so only negative values mean closed. Resetting to -1 makes a
    // second Close harmless.
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

Status UdpSocket::SetTimeouts(std::chrono::milliseconds send, std::chrono::milliseconds receive) {
    const timeval sendTime = ToTimeval(send);
    const timeval receiveTime = ToTimeval(receive);
    if (::setsockopt(m_descriptor, SOL_SOCKET, SO_SNDTIMEO, &sendTime, sizeof sendTime) != 0 ||
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_RCVTIMEO, &receiveTime, sizeof receiveTime) != 0) {
        return Status::Error("cannot set the socket time-outs: " + SystemError(errno));
    }
    // Kept for error texts, and only once the system has accepted both values; the waiting itself
    // is timed by the system.
    m_sendTimeout = send;
    m_receiveTimeout = receive;
    return Status::Ok();
}

Status UdpSocket::Bind(Ipv4Address address, std::uint16_t port) {
    const sockaddr_in local = ToSocketAddress(address, port);
    if (::bind(m_descriptor, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        return Status::Error("cannot bind to " + address.ToString() + ":" + std::to_string(port) + ": " +
                             SystemError(errno));
    }
    return Status::Ok();
}

std::uint16_t UdpSocket::LocalPort() const {
    sockaddr_in local{};
    // Must hold the buffer's size on entry; getsockname overwrites it with the address's size.
    socklen_t length = sizeof local;
    if (::getsockname(m_descriptor, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        return 0;
    }
    return ntohs(local.sin_port);
}

// Connecting a UDP socket sends nothing, so success does not show that anyone listens at the peer.
Status UdpSocket::Connect(Ipv4Address address, std::uint16_t port) {
    const sockaddr_in peer = ToSocketAddress(address, port);
    if (::connect(m_descriptor, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0) {
        return Status::Error("cannot connect to " + address.ToString() + ":" + std::to_string(port) + ": " +
                             SystemError(errno));
    }
    return Status::Ok();
}

Result<std::size_t> UdpSocket::Send(std::span<const std::uint8_t> payload) {
    // MSG_NOSIGNAL makes a broken connection come back as an error instead of raising SIGPIPE.
    const ssize_t sent = ::send(m_descriptor, payload.data(), payload.size(), MSG_NOSIGNAL);
    if (sent < 0) {
        return TransferError("send", errno, m_sendTimeout);
    }
    return static_cast<std::size_t>(sent);
}

Result<std::size_t> UdpSocket::Receive(std::span<std::uint8_t> buffer) {
    const ssize_t received = ::recv(m_descriptor, buffer.data(), buffer.size(), 0);
    // Zero is a valid result, an empty datagram, and not an end of stream. With a 512-byte buffer
    // a 600-byte datagram also returns 512, so a full buffer may mean a cut one.
    if (received < 0) {
        return TransferError("receive", errno, m_receiveTimeout);
    }
    return static_cast<std::size_t>(received);
}

Result<std::size_t> UdpSocket::SendTo(std::span<const std::uint8_t> payload, Ipv4Address address,
                                      std::uint16_t port) {
    const sockaddr_in peer = ToSocketAddress(address, port);
    const ssize_t sent = ::sendto(m_descriptor, payload.data(), payload.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    if (sent < 0) {
        return TransferError("send", errno, m_sendTimeout);
    }
    return static_cast<std::size_t>(sent);
}

Result<UdpPeer> UdpSocket::ReceiveFrom(std::span<std::uint8_t> buffer) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const ssize_t received = ::recvfrom(m_descriptor, buffer.data(), buffer.size(), 0,
                                        reinterpret_cast<sockaddr*>(&peer), &length);
    if (received < 0) {
        return TransferError("receive", errno, m_receiveTimeout);
    }
    // The sender's address returns to host order, so it can be passed straight to SendTo for a
    // reply.
    return UdpPeer{Ipv4Address{ntohl(peer.sin_addr.s_addr)}, ntohs(peer.sin_port),
                   static_cast<std::size_t>(received)};
}

} // namespace platform
