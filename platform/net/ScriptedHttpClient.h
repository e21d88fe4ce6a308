#pragma once

#include "platform/net/HttpRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace detail {
struct ScriptedHttpState;
} // namespace detail

// What a scripted request finishes with.
struct ScriptedHttpResponse {
    long Code = 200;
    std::string Body;
    // Set: the request fails as a network error with this text.
    std::optional<std::string> NetworkError;
};

// An HTTP client without sockets, for tests: it records every GET and finishes each when told to (or at
// once through a responder). Security rules and body limits apply as in the real client. Main thread only.
class ScriptedHttpClient final : public HttpClient {
public:
    using Responder = std::function<ScriptedHttpResponse(const HttpGetOptions&)>;

    ScriptedHttpClient();
    ~ScriptedHttpClient() override;

    std::unique_ptr<HttpRequest> Get(const HttpGetOptions& options) override;

    // Answers every later request on its first Poll; null leaves them waiting for Respond.
    void SetResponder(Responder responder);
    // Requests that passed the security rule, in order.
    int RequestCount() const;
    const HttpGetOptions& Request(int index) const;
    // The next Poll of that request reports the response; ignored once it finished or was released.
    void Respond(int index, ScriptedHttpResponse response);
    // Requests handed out and not yet destroyed.
    int LiveRequestCount() const;

private:
    std::shared_ptr<detail::ScriptedHttpState> m_state;
};

} // namespace platform
