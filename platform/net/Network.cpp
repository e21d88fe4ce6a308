/*
 * Holds the HTTP client and the datagram exchange used across the process, each behind an atomic
 * pointer where null stands for the built-in one, created on first use. The scoped classes
 * remember the pointer they found and put it back in their destructors, so nested scopes must end
 * in reverse order.
 */
#include "platform/net/Network.h"

#include "platform/net/CurlHttpClient.h"

#include <atomic>

namespace platform {

namespace {

// A static inside a function is initialised on first use, so this also works when called from
// another file's static initialiser.
std::atomic<HttpClient*>& InstalledHttp() {
    static std::atomic<HttpClient*> installed{nullptr};
    return installed;
}

std::atomic<DatagramExchange*>& InstalledDatagrams() {
    static std::atomic<DatagramExchange*> installed{nullptr};
    return installed;
}

// Never destroyed: a worker thread that outlives main may still be inside an exchange.
DatagramExchange& SystemDatagrams() {
    static DatagramExchange* const exchange = new SystemDatagramExchange();
    return *exchange;
}

HttpClient& SystemHttp() {
    static CurlHttpClient client;
    return client;
}

} // namespace

HttpClient& Network::Http() {
    HttpClient* client = InstalledHttp().load(std::memory_order_acquire);
    return client != nullptr ? *client : SystemHttp();
}

void Network::SetHttp(HttpClient* client) {
    InstalledHttp().store(client, std::memory_order_release);
}

DatagramExchange& Network::Datagrams() {
    // The acquire pairs with the release in SetDatagrams: a thread that sees the new pointer also
    // sees the object behind it as it was when installed.
    DatagramExchange* exchange = InstalledDatagrams().load(std::memory_order_acquire);
    return exchange != nullptr ? *exchange : SystemDatagrams();
}

void Network::SetDatagrams(DatagramExchange* exchange) {
    InstalledDatagrams().store(exchange, std::memory_order_release);
}

// Saves the raw pointer and not the result of Network::Http(), so a null is restored as null and
// the default stays in force.
ScopedHttpClient::ScopedHttpClient(HttpClient& client) : m_previous(InstalledHttp().load()) {
    Network::SetHttp(&client);
}

ScopedHttpClient::~ScopedHttpClient() {
    Network::SetHttp(m_previous);
}

ScopedDatagramExchange::ScopedDatagramExchange(DatagramExchange& exchange)
    : m_previous(InstalledDatagrams().load()) {
    Network::SetDatagrams(&exchange);
}

ScopedDatagramExchange::~ScopedDatagramExchange() {
    Network::SetDatagrams(m_previous);
}

} // namespace platform
