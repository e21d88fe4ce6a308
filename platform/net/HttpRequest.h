#pragma once

#include "platform/storage/Status.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class HttpSecurity {
    // Only https:// addresses, with the server's certificate checked against the system's authorities.
    HttpsOnly,
    // Also plain http:// to this machine (127.0.0.0/8, localhost, [::1]), for local servers.
    HttpsOrLoopbackHttp,
};

// Ok when the address may be fetched under the rule; otherwise the error says why not.
Status CheckHttpUrl(std::string_view url, HttpSecurity security);

struct HttpGetOptions {
    std::string Url;
    // A longer body fails the request as a network error.
    std::size_t MaxBodyBytes = 1 << 20;
    // The whole transfer, connection included.
    std::chrono::milliseconds Timeout{30000};
    HttpSecurity Security = HttpSecurity::HttpsOnly;
};

enum class HttpOutcome {
    InProgress,
    // A response with a status below 400.
    Success,
    // No usable response: refused address, name, connection, TLS, time-out or size limit.
    NetworkError,
    // The server answered with a status of 400 or more.
    HttpError,
};

// One GET in flight, polled from the main thread once per frame. Destroying it cancels the transfer and
// frees everything it holds, so a routine that is abandoned while it waits releases its request.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Moves the transfer on without blocking; true once it has finished.
    virtual bool Poll() = 0;

    bool IsDone() const { return m_outcome != HttpOutcome::InProgress; }
    HttpOutcome Outcome() const { return m_outcome; }
    bool IsNetworkError() const { return m_outcome == HttpOutcome::NetworkError; }
    bool IsHttpError() const { return m_outcome == HttpOutcome::HttpError; }
    // 0 until a status line arrived.
    long ResponseCode() const { return m_responseCode; }
    const std::string& Body() const { return m_body; }
    // Empty on success.
    const std::string& Error() const { return m_error; }
    const std::string& Url() const { return m_url; }

protected:
    explicit HttpRequest(std::string url) : m_url(std::move(url)) {}
    // A status of 400 or more makes it an HTTP error.
    void FinishWithResponse(long code, std::string body);
    void FinishWithNetworkError(std::string error, long code = 0);

private:
    std::string m_url;
    std::string m_body;
    std::string m_error;
    long m_responseCode = 0;
    HttpOutcome m_outcome = HttpOutcome::InProgress;
};

// Starts GET requests. Get never blocks; an address refused by the options' security rule gives a request
// that is already finished with a network error.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual std::unique_ptr<HttpRequest> Get(const HttpGetOptions& options) = 0;
};

} // namespace platform
