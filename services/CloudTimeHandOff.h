#pragma once

#include "services/CloudTimeSntp.h"

#include <mutex>
#include <optional>
#include <utility>

// The one slot through which an SNTP worker hands its result to the main thread. The clock and its worker
// share it, so a worker that finishes after the clock is gone writes into a slot that nobody reads.
class CloudTimeHandOff {
public:
    void Post(SntpReply reply) {
        const std::lock_guard lock(m_mutex);
        m_reply = std::move(reply);
    }

    std::optional<SntpReply> Take() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_reply, std::nullopt);
    }

private:
    std::mutex m_mutex;
    std::optional<SntpReply> m_reply;
};
