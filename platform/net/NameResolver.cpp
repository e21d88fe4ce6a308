/*
 * Finds an IPv4 address for a host. Text that is already a dotted quad is answered directly;
 * anything else goes to getaddrinfo, and the first usable entry in its list wins. Failures come
 * back as a Status with the reason.
 */
#include "platform/net/NameResolver.h"

#include <memory>
#include <string>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace platform {

Result<Ipv4Address> NameResolver::FirstIpv4(std::string_view host) {
    if (host.empty()) {
        return Status::Error("no host name");
    }
    if (std::optional<Ipv4Address> literal = Ipv4Address::Parse(host)) {
        return *literal;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type, getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // getaddrinfo needs a terminated string, which a string_view does not guarantee.
    const std::string name(host);
    const int error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (error != 0) {
        return Status::Error("cannot resolve " + name + ": " + gai_strerror(error));
    }
    // Frees the list on every return below. It is set up only after success, when there is a list
    // to free.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, &freeaddrinfo);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_family == AF_INET && entry->ai_addr != nullptr) {
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
            return Ipv4Address{ntohl(address->sin_addr.s_addr)};
        }
    }
    return Status::Error("no IPv4 address for " + name);
}

} // namespace platform
