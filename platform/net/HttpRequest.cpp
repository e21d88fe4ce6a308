/*
 * Decides which addresses may be fetched and records how a request ended. CheckHttpUrl works on
 * the text alone, without a name lookup: it matches the scheme, cuts out the host and, for plain
 * HTTP, demands a loopback host. The two Finish methods take a request out of InProgress, setting
 * code, body, error and outcome together.
 */
#include "platform/net/HttpRequest.h"

#include "platform/net/Ipv4Address.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The host of "scheme://[user@]host[:port][/path]", brackets kept for IPv6 literals.
std::string_view HostOf(std::string_view afterScheme) {
    // The authority is cut off first so that an @ or a colon in the path cannot be mistaken for
    // part of it. From "user@localhost:8080/a@b" this leaves "user@localhost:8080", and the steps
    // below reduce that to "localhost".
    std::string_view authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    // An IPv6 literal contains colons itself, so splitting at the first colon would cut "[::1]:80"
    // down to "[". A missing bracket gives an empty host, which CheckHttpUrl refuses for both
    // schemes.
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string_view{} : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

bool IsLoopbackHost(std::string_view host) {
    // The length test turns the prefix match into full equality, so "localhost.example" does not
    // pass.
    if (host == "[::1]" || (host.size() == 9 && StartsWithNoCase(host, "localhost"))) {
        return true;
    }
    const std::optional<Ipv4Address> address = Ipv4Address::Parse(host);
    return address && address->IsLoopback();
}

} // namespace

Status CheckHttpUrl(std::string_view url, HttpSecurity security) {
    constexpr std::string_view kHttps = "https://";
    constexpr std::string_view kHttp = "http://";
    if (StartsWithNoCase(url, kHttps)) {
        return HostOf(url.substr(kHttps.size())).empty() ? Status::Error("no host in " + std::string(url))
                                                         : Status::Ok();
    }
    if (security == HttpSecurity::HttpsOrLoopbackHttp && StartsWithNoCase(url, kHttp) &&
        IsLoopbackHost(HostOf(url.substr(kHttp.size())))) {
        return Status::Ok();
    }
    return Status::Error("not an HTTPS address: " + std::string(url));
}

void HttpRequest::FinishWithResponse(long code, std::string body) {
    m_responseCode = code;
    m_body = std::move(body);
    // The body is kept for error statuses too, so a caller can still read what the server said.
    if (code >= 400) {
        m_outcome = HttpOutcome::HttpError;
        m_error = "HTTP status " + std::to_string(code);
        return;
    }
    m_outcome = HttpOutcome::Success;
    m_error.clear();
}

void HttpRequest::FinishWithNetworkError(std::string error, long code) {
    m_responseCode = code;
    m_body.clear();
    m_error = std::move(error);
    m_outcome = HttpOutcome::NetworkError;
}

} // namespace platform
