#pragma once

#include "platform/net/HttpRequest.h"

namespace platform {

// GET over libcurl's multi interface: each Poll does the work that is ready and returns, so the main thread
// never waits on the network. HTTPS peers and host names are verified against the system's authorities;
// redirects are not followed and proxies are skipped for this machine.
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    std::unique_ptr<HttpRequest> Get(const HttpGetOptions& options) override;
};

} // namespace platform
