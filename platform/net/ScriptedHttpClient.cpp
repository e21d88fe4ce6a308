/*
 * Answers HTTP GETs from memory: Get checks the URL and records the options as an entry, and the
 * request finishes when its own Poll finds a response in that entry. The response comes from
 * Respond or, if none is there when Poll looks, from the responder. Client and requests share one
 * state through a shared_ptr, so a request may outlive its client. Entries are only appended,
 * which keeps the index held by a request valid.
 */
#include "platform/net/ScriptedHttpClient.h"

#include <cassert>

namespace platform {

namespace detail {

struct ScriptedHttpState {
    struct Entry {
        HttpGetOptions Options;
        std::optional<ScriptedHttpResponse> Response;
    };
    std::vector<Entry> Entries;
    ScriptedHttpClient::Responder AutoResponder;
    // Counts ScriptedHttpRequest objects through their constructor and destructor; refused
    // requests are not included.
    int Live = 0;
};

} // namespace detail

namespace {

class ScriptedHttpRequest final : public HttpRequest {
public:
    ScriptedHttpRequest(std::shared_ptr<detail::ScriptedHttpState> state, int index,
                        const HttpGetOptions& options)
        : HttpRequest(options.Url), m_state(std::move(state)), m_index(index),
          m_maxBodyBytes(options.MaxBodyBytes) {
        ++m_state->Live;
    }
    ~ScriptedHttpRequest() override { --m_state->Live; }

    bool Poll() override;

private:
    std::shared_ptr<detail::ScriptedHttpState> m_state;
    int m_index;
    std::size_t m_maxBodyBytes;
};

// Finished from construction, so a refused Get still returns a request that carries the error.
class RefusedHttpRequest final : public HttpRequest {
public:
    RefusedHttpRequest(std::string url, std::string error) : HttpRequest(std::move(url)) {
        FinishWithNetworkError(std::move(error));
    }
    bool Poll() override { return true; }
};

} // namespace

bool ScriptedHttpRequest::Poll() {
    if (IsDone()) {
        return true;
    }
    auto& entry = m_state->Entries[static_cast<size_t>(m_index)];
    // A response already set through Respond wins over the responder.
    if (!entry.Response && m_state->AutoResponder) {
        entry.Response = m_state->AutoResponder(entry.Options);
    }
    if (!entry.Response) {
        return false;
    }
    ScriptedHttpResponse& response = *entry.Response;
    // The network error is checked first, so code and body do not matter then. A body of exactly
    // the limit passes: with a limit of 10, 10 bytes succeed and 11 fail.
    if (response.NetworkError) {
        FinishWithNetworkError(*response.NetworkError);
    } else if (response.Body.size() > m_maxBodyBytes) {
        FinishWithNetworkError("the response is larger than " + std::to_string(m_maxBodyBytes) + " bytes",
                               response.Code);
    } else {
        FinishWithResponse(response.Code, response.Body);
    }
    return true;
}

ScriptedHttpClient::ScriptedHttpClient() : m_state(std::make_shared<detail::ScriptedHttpState>()) {}

ScriptedHttpClient::~ScriptedHttpClient() = default;

std::unique_ptr<HttpRequest> ScriptedHttpClient::Get(const HttpGetOptions& options) {
    // A refused URL adds no entry and so uses up no index.
    if (Status allowed = CheckHttpUrl(options.Url, options.Security); !allowed) {
        return std::make_unique<RefusedHttpRequest>(options.Url, allowed.Message());
    }
    m_state->Entries.push_back({options, std::nullopt});
    return std::make_unique<ScriptedHttpRequest>(m_state, static_cast<int>(m_state->Entries.size()) - 1,
                                                 options);
}

void ScriptedHttpClient::SetResponder(Responder responder) {
    m_state->AutoResponder = std::move(responder);
}

int ScriptedHttpClient::RequestCount() const {
    return static_cast<int>(m_state->Entries.size());
}

// The reference points into the entry vector; a later Get may reallocate it and end the
// reference's life.
const HttpGetOptions& ScriptedHttpClient::Request(int index) const {
    assert(index >= 0 && index < RequestCount() && "no such scripted request");
    return m_state->Entries[static_cast<size_t>(index)].Options;
}

void ScriptedHttpClient::Respond(int index, ScriptedHttpResponse response) {
    assert(index >= 0 && index < RequestCount() && "no such scripted request");
    auto& entry = m_state->Entries[static_cast<size_t>(index)];
    // The first response stays, even if the request has not been polled yet.
    if (!entry.Response) {
        entry.Response = std::move(response);
    }
}

int ScriptedHttpClient::LiveRequestCount() const {
    return m_state->Live;
}

} // namespace platform
