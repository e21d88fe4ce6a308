#pragma once

#include "platform/net/DatagramExchange.h"
#include "platform/net/HttpRequest.h"

namespace platform {

// The process-wide network services. Game code reaches the network only through these, so tests install
// scripted ones and never open a socket.
class Network {
public:
    // libcurl unless replaced. Main thread.
    static HttpClient& Http();
    // nullptr restores the real client. The caller keeps ownership.
    static void SetHttp(HttpClient* client);

    // UDP over the system's sockets unless replaced. Safe to read from any thread.
    static DatagramExchange& Datagrams();
    // nullptr restores the real exchange. The caller keeps ownership and must outlive every exchange
    // started while it was installed.
    static void SetDatagrams(DatagramExchange* exchange);
};

// Installs a client for the lifetime of the scope and restores the previous one after.
class ScopedHttpClient {
public:
    explicit ScopedHttpClient(HttpClient& client);
    ~ScopedHttpClient();
    ScopedHttpClient(const ScopedHttpClient&) = delete;
    ScopedHttpClient& operator=(const ScopedHttpClient&) = delete;

private:
    HttpClient* m_previous;
};

class ScopedDatagramExchange {
public:
    explicit ScopedDatagramExchange(DatagramExchange& exchange);
    ~ScopedDatagramExchange();
    ScopedDatagramExchange(const ScopedDatagramExchange&) = delete;
    ScopedDatagramExchange& operator=(const ScopedDatagramExchange&) = delete;

private:
    DatagramExchange* m_previous;
};

} // namespace platform
