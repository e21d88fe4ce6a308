#pragma once

#include "platform/storage/Status.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// One request datagram to a named host and the first datagram that comes back and is taken as the answer.
struct DatagramRequest {
    std::string Host;
    std::uint16_t Port = 0;
    std::vector<std::uint8_t> Payload;
    std::chrono::milliseconds SendTimeout{6000};
    std::chrono::milliseconds ReceiveTimeout{6000};
    // A longer reply is cut to this size.
    std::size_t MaxReplyBytes = 512;
    // Whether a datagram is the answer; others are skipped and the wait goes on within ReceiveTimeout.
    // A stray or forged datagram that arrives first then cannot spoil the exchange. Empty takes the first.
    std::function<bool(std::span<const std::uint8_t>)> IsAnswer;
};

// Sends a datagram and waits for the answer. Blocking and safe to call from any thread: the network clock
// runs it on its worker threads. Implementations must outlive every exchange they were handed to.
class DatagramExchange {
public:
    virtual ~DatagramExchange() = default;
    virtual Result<std::vector<std::uint8_t>> Exchange(const DatagramRequest& request) = 0;
};

// The real thing: resolves the host to its first IPv4 address and talks over a connected UDP socket. When
// the time-out ends after skipped datagrams, the last of them is returned, so the caller can say what was
// wrong with what came.
class SystemDatagramExchange final : public DatagramExchange {
public:
    Result<std::vector<std::uint8_t>> Exchange(const DatagramRequest& request) override;
};

// Answers from a function, for tests and in-process servers: no sockets.
class ScriptedDatagramExchange final : public DatagramExchange {
public:
    using Handler = std::function<Result<std::vector<std::uint8_t>>(const DatagramRequest&)>;

    explicit ScriptedDatagramExchange(Handler handler) : m_handler(std::move(handler)) {}
    Result<std::vector<std::uint8_t>> Exchange(const DatagramRequest& request) override;
    // Requests seen so far (all threads).
    int ExchangeCount() const;

private:
    Handler m_handler;
    std::atomic<int> m_count{0};
};

} // namespace platform
