/*
 * Runs HTTP GETs through libcurl. Get checks the address and creates the handles, then returns
 * either a request that has already failed or a CurlHttpRequest that owns the handles and starts
 * in its constructor. From there Poll drives the transfer, libcurl hands body data to Write during
 * that call, and Complete turns the final result into the outcome stored in the base class. Each
 * request has a multi handle of its own, so requests do not affect one another.
 */
#include "platform/net/CurlHttpClient.h"

#include <mutex>

#include <curl/curl.h>

namespace platform {

namespace {

// Finished from the start: the address was refused or libcurl could not set the transfer up.
class FailedHttpRequest final : public HttpRequest {
public:
    FailedHttpRequest(std::string url, std::string error) : HttpRequest(std::move(url)) {
        FinishWithNetworkError(std::move(error));
    }
    bool Poll() override { return true; }
};

class CurlHttpRequest final : public HttpRequest {
public:
    // Takes over both handles. libcurl keeps the raw pointers to this object and to m_errorText,
    // so the object must stay at its address until the destructor has released the handles.
    CurlHttpRequest(const HttpGetOptions& options, CURL* easy, CURLM* multi)
        : HttpRequest(options.Url), m_easy(easy), m_multi(multi), m_maxBodyBytes(options.MaxBodyBytes) {
        curl_easy_setopt(m_easy, CURLOPT_URL, options.Url.c_str());
        // Stops libcurl from using signals for its time-outs, which would be a hazard in a process
        // with several threads.
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_PROTOCOLS_STR,
                         options.Security == HttpSecurity::HttpsOnly ? "https" : "http,https");
        // A redirect would lead to an address that CheckHttpUrl has not seen. A 3xx reply is
        // therefore delivered as it is, and counts as a success because its status is below 400.
        curl_easy_setopt(m_easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(m_easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(m_easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.Timeout.count()));
        // Lets libcurl refuse a body by its announced size; Write does its own count for bodies
        // that come without one.
        curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxBodyBytes));
        curl_easy_setopt(m_easy, CURLOPT_USERAGENT, "citybuilder/" CITYBUILDER_VERSION);
        curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_errorText);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlHttpRequest::Write);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
        curl_multi_add_handle(m_multi, m_easy);
        // Starts the transfer at once instead of at the caller's first Poll. It has to come last,
        // after the options are set and the handle is added.
        Poll();
    }

    ~CurlHttpRequest() override {
        // libcurl asks for this order: detach the easy handle, free it, then free the multi
        // handle. Detaching also stops a transfer still under way.
        curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
        curl_multi_cleanup(m_multi);
    }

    bool Poll() override {
        if (IsDone()) {
            return true;
        }
        int running = 0;
        if (const CURLMcode code = curl_multi_perform(m_multi, &running); code != CURLM_OK) {
            FinishWithNetworkError(curl_multi_strerror(code));
            return true;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
                Complete(message->data.result);
                return true;
            }
        }
        return false;
    }

private:
    // Returning fewer bytes than were offered makes libcurl abort the transfer, and the flag tells
    // Complete why. The limit itself is allowed: with a limit of 10 and 8 bytes received, a chunk
    // of 2 fits and a chunk of 3 aborts.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* request = static_cast<CurlHttpRequest*>(self);
        const size_t bytes = size * count;
        if (request->m_received.size() + bytes > request->m_maxBodyBytes) {
            request->m_bodyTooLarge = true;
            return 0;
        }
        request->m_received.append(data, bytes);
        return bytes;
    }

    void Complete(CURLcode result) {
        long code = 0;
        curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &code);
        // Tested before the general error, because an abort from Write reaches this point as a
        // plain write error that would hide the real reason.
        if (m_bodyTooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            FinishWithNetworkError("the response is larger than " + std::to_string(m_maxBodyBytes) + " bytes",
                                   code);
            return;
        }
        if (result != CURLE_OK) {
            // libcurl does not fill the error buffer for every failure, so the generic text for
            // the code stands in when it is empty.
            FinishWithNetworkError(m_errorText[0] != '\0' ? m_errorText : curl_easy_strerror(result), code);
            return;
        }
        FinishWithResponse(code, std::move(m_received));
    }

    CURL* m_easy;
    CURLM* m_multi;
    std::size_t m_maxBodyBytes;
    std::string m_received;
    bool m_bodyTooLarge = false;
    char m_errorText[CURL_ERROR_SIZE] = {};
};

} // namespace

CurlHttpClient::CurlHttpClient() {
    // The global set-up must come before any handle is created. The flag runs it once however many
    // clients are built, and a second thread waits until it is done.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<HttpRequest> CurlHttpClient::Get(const HttpGetOptions& options) {
    if (Status allowed = CheckHttpUrl(options.Url, options.Security); !allowed) {
        return std::make_unique<FailedHttpRequest>(options.Url, allowed.Message());
    }
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    // One handle may exist although the other failed, so both are released; libcurl's clean-up
    // functions accept null.
    if (easy == nullptr || multi == nullptr) {
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
        return std::make_unique<FailedHttpRequest>(options.Url, "cannot start an HTTP transfer");
    }
    return std::make_unique<CurlHttpRequest>(options, easy, multi);
}

} // namespace platform
