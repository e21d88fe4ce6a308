#include "LoopbackHttpServer.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/Network.h"
#include "platform/net/ScriptedHttpClient.h"

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using platform::HttpOutcome;
using platform::HttpSecurity;

// The default security level admits plain HTTP to loopback, which the local test server needs. A
// test passes HttpsOnly to have the same address refused.
platform::HttpGetOptions Options(std::string url, HttpSecurity security = HttpSecurity::HttpsOrLoopbackHttp) {
    platform::HttpGetOptions options;
    options.Url = std::move(url);
    options.Security = security;
    options.Timeout = std::chrono::milliseconds(5000);
    return options;
}

// Polls as a frame loop would, bounded by the request's own time-out.
void PollToEnd(platform::HttpRequest& request) {
    // Ten seconds is twice the time-out set by Options, so a stalled request should end by itself
    // first. This deadline keeps a request that never finishes from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.Poll() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
}

LoopbackHttpServer::Reply Route(const std::string& path) {
    if (path == "/time") {
        return {200, "1718000000.5", false};
    }
    if (path == "/big") {
        // The 100-byte body is tested against a limit of 64, which it exceeds, and against 100,
        // which it meets exactly.
        return {200, std::string(100, 'x'), false};
    }
    if (path == "/hold") {
        return {200, "", true};
    }
    return {404, "Not Found", false};
}

TEST(CurlHttpClientTest, ALoopbackGetEndsWithItsStatusAndBody) {
    LoopbackHttpServer server(Route);
    platform::CurlHttpClient client;
    struct Case {
        const char* Path;
        std::size_t Limit;
        HttpOutcome Outcome;
        long Code;
        const char* Body;
        const char* Error;
    };
    // An oversized body is a network error although the server answered 200: the code is kept and
    // the body is dropped. A body exactly as long as the limit passes. A null Body skips the
    // comparison for that row.
    const Case cases[] = {
        {"/time", 64, HttpOutcome::Success, 200, "1718000000.5", ""},
        {"/missing", 64, HttpOutcome::HttpError, 404, "Not Found", "HTTP status 404"},
        {"/big", 64, HttpOutcome::NetworkError, 200, "", "the response is larger than 64 bytes"},
        {"/big", 100, HttpOutcome::Success, 200, nullptr, ""},
    };
    for (const Case& c : cases) {
        platform::HttpGetOptions options = Options(server.Url(c.Path));
        options.MaxBodyBytes = c.Limit;
        const std::unique_ptr<platform::HttpRequest> request = client.Get(options);
        PollToEnd(*request);
        EXPECT_EQ(request->Outcome(), c.Outcome) << c.Path << " " << request->Error();
        EXPECT_EQ(request->ResponseCode(), c.Code) << c.Path;
        if (c.Body != nullptr) {
            EXPECT_EQ(request->Body(), c.Body) << c.Path;
        }
        EXPECT_EQ(request->Error(), c.Error) << c.Path;
    }
}

TEST(CurlHttpClientTest, RefusedAddressesFailAtOnceWithoutAConnection) {
    LoopbackHttpServer server(Route);
    platform::CurlHttpClient client;
    const std::pair<std::string, HttpSecurity> cases[] = {
        {server.Url("/time"), HttpSecurity::HttpsOnly},
        {"http://time.example/time", HttpSecurity::HttpsOrLoopbackHttp},
        {"file:///etc/hostname", HttpSecurity::HttpsOrLoopbackHttp},
    };
    for (const auto& [url, security] : cases) {
        const std::unique_ptr<platform::HttpRequest> request = client.Get(Options(url, security));
        // No Poll comes before this check: a refused address must give a finished request straight
        // from Get.
        EXPECT_TRUE(request->IsDone()) << url;
        EXPECT_TRUE(request->IsNetworkError()) << url;
        EXPECT_EQ(request->Error(), "not an HTTPS address: " + url);
    }
    // The first address points at this running server, so a count of zero shows that no request
    // reached it before the refusal.
    EXPECT_EQ(server.RequestCount(), 0);
}

TEST(CurlHttpClientTest, NoServerAndNoTlsAreNetworkErrors) {
    LoopbackHttpServer server(Route);
    platform::CurlHttpClient client;
    std::uint16_t closedPort = 0;
    {
        // Takes the port of a server that is destroyed at the end of the block, so that nothing
        // listens there when the request is made.
        LoopbackHttpServer gone(Route);
        closedPort = gone.Port();
    }
    // The second address speaks TLS to a server that knows plain HTTP only, and which hangs up on
    // the handshake. The two failures have different texts, so the loop just asks for a non-empty
    // one.
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/time",
        "https://127.0.0.1:" + std::to_string(server.Port()) + "/time",
    };
    for (const std::string& url : cases) {
        const std::unique_ptr<platform::HttpRequest> request = client.Get(Options(url));
        PollToEnd(*request);
        EXPECT_TRUE(request->IsNetworkError()) << url;
        EXPECT_FALSE(request->Error().empty()) << url;
    }
}

TEST(CurlHttpClientTest, DestroyingARequestInFlightHangsUp) {
    LoopbackHttpServer server(Route);
    platform::CurlHttpClient client;
    std::unique_ptr<platform::HttpRequest> request = client.Get(Options(server.Url("/hold")));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The count rises once the server has read the request, so leaving this loop with 1 means the
    // connection is really in flight. Poll must stay false meanwhile, as the held path gets no
    // answer.
    while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        EXPECT_FALSE(request->Poll());
        std::this_thread::yield();
    }
    ASSERT_EQ(server.RequestCount(), 1);
    // Destroying the request has to close the connection. The server sees that as the end of the
    // stream and counts it, within what is left of the same deadline.
    request.reset();
    while (server.ClosedByClientCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(server.ClosedByClientCount(), 1);
}

TEST(ScriptedHttpClientTest, RequestsWaitForTheirAnswerUnderTheSameRulesAsTheRealClient) {
    platform::ScriptedHttpClient client;
    std::unique_ptr<platform::HttpRequest> waiting = client.Get(Options("https://a.example/x"));
    std::unique_ptr<platform::HttpRequest> refused = client.Get(Options("http://a.example/x"));
    EXPECT_TRUE(refused->IsNetworkError());
    // Two requests were made, but the refused one is not counted. The waiting one therefore has
    // index 0 in Respond below.
    ASSERT_EQ(client.RequestCount(), 1);
    EXPECT_FALSE(waiting->Poll());

    client.Respond(0, {503, "busy", {}});
    EXPECT_TRUE(waiting->Poll());
    EXPECT_TRUE(waiting->IsHttpError());
    EXPECT_EQ(waiting->ResponseCode(), 503);

    // From here on a new request gets its answer from the responder, without a call to Respond.
    client.SetResponder([](const platform::HttpGetOptions&) {
        return platform::ScriptedHttpResponse{200, "12345", {}};
    });
    platform::HttpGetOptions small = Options("https://a.example/y");
    // The scripted body has five bytes, one more than allowed, and must fail with the same text as
    // the curl client's.
    small.MaxBodyBytes = 4;
    std::unique_ptr<platform::HttpRequest> tooBig = client.Get(small);
    EXPECT_TRUE(tooBig->Poll());
    EXPECT_EQ(tooBig->Error(), "the response is larger than 4 bytes");
    // The refused request object still exists here but is not among the two live ones, which are
    // waiting and tooBig.
    EXPECT_EQ(client.LiveRequestCount(), 2);
    waiting.reset();
    tooBig.reset();
    EXPECT_EQ(client.LiveRequestCount(), 0);
}

TEST(ScriptedHttpClientTest, TheInstalledClientServesUntilItsScopeEnds) {
    // Remembers the client in place before the scope, so that its return can be checked by
    // address.
    platform::HttpClient& system = platform::Network::Http();
    platform::ScriptedHttpClient scripted;
    {
        const platform::ScopedHttpClient scope(scripted);
        EXPECT_EQ(&platform::Network::Http(), &scripted);
    }
    EXPECT_EQ(&platform::Network::Http(), &system);
}

} // namespace
