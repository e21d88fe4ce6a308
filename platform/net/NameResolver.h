#pragma once

#include "platform/net/Ipv4Address.h"
#include "platform/storage/Status.h"

#include <string_view>

namespace platform {

// Host names to addresses through the system resolver. Blocking: call it off the main thread.
class NameResolver {
public:
    // The first IPv4 address the name resolves to; a dotted quad resolves to itself without a lookup.
    static Result<Ipv4Address> FirstIpv4(std::string_view host);
};

} // namespace platform
