/*
 * Gives the HTTP tests a real server within their own process. The constructor opens the listening
 * socket and starts a thread, on which Serve accepts a connection, lets Answer deal with it and
 * closes it before taking the next. A held connection therefore keeps later ones waiting until its
 * client leaves or the server stops. Waiting goes through WaitReadable, which looks at the stop
 * flag about every 20 ms, so destruction is not blocked by an idle client. The handler runs on the
 * server's thread, and the tests read the atomic counters from theirs.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, answering one request per connection from a
// handler on its own thread. Stopped and joined on destruction.
class LoopbackHttpServer {
public:
    struct Reply {
        int Status = 200;
        std::string Body;
        // Keep the connection open without answering until the client goes away.
        bool Hold = false;
    };
    using Handler = std::function<Reply(const std::string& path)>;

    // Port 0 in the zeroed address makes the system pick a free one. Listening starts before the
    // thread does, so a client may connect as soon as the constructor returns and waits in the
    // backlog until Serve accepts it.
    explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 8);
        // Reads back which port was picked; sin_port is in network byte order and needs ntohs.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // The listener is closed after the join, because the thread may still be polling it until
    // then.
    ~LoopbackHttpServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    std::uint16_t Port() const { return m_port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int RequestCount() const { return m_requests.load(); }
    // Connections whose client hung up while held.
    int ClosedByClientCount() const { return m_closedByClient.load(); }

private:
    // Waits for the descriptor to become readable, checking for the stop flag in between.
    bool WaitReadable(int descriptor) {
        // A time-out or an interrupted poll goes round again. A hang-up also makes poll return a
        // positive value, so true can mean that the next recv reports the end of the connection.
        while (!m_stop) {
            pollfd entry{descriptor, POLLIN, 0};
            if (::poll(&entry, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }

    void Serve() {
        while (WaitReadable(m_listener)) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Answer(client);
                ::close(client);
            }
        }
    }

    // The descriptor stays owned by Serve, which closes it after each return from here.
    void Answer(int client) {
        std::string request;
        char buffer[1024];
        // The header may arrive in several pieces, so they are collected until the blank line that
        // ends it.
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
            const ssize_t received = ::recv(client, buffer, sizeof buffer, 0);
            if (received <= 0) {
                return;
            }
            request.append(buffer, static_cast<size_t>(received));
            // A TLS handshake gets hung up on, as a plain server would.
            if (request.front() == '\x16') {
                return;
            }
        }
        // For "GET /time HTTP/1.1" the first space is at 3, so the path starts at 4 and runs to
        // the space at 9, giving "/time".
        const size_t pathStart = request.find(' ') + 1;
        const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
        // Counted before the handler runs, so a test can see a request that is then held. A client
        // that left early or began TLS has returned above and is not counted.
        ++m_requests;
        const Reply reply = m_handler(path);
        if (reply.Hold) {
            // Further bytes are read and dropped; a result of 0 or less means the client has gone.
            // Stopping the server also ends the loop, but without counting a hang-up.
            while (WaitReadable(client)) {
                if (::recv(client, buffer, sizeof buffer, 0) <= 0) {
                    ++m_closedByClient;
                    return;
                }
            }
            return;
        }
        const std::string response = "HTTP/1.1 " + std::to_string(reply.Status) +
                                     " Status\r\nContent-Length: " + std::to_string(reply.Body.size()) +
                                     "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + reply.Body;
        size_t sent = 0;
        // send may take just a part of the response, so the rest is offered again. MSG_NOSIGNAL
        // turns writing to a departed client into an error return instead of a SIGPIPE that would
        // end the test process.
        while (sent < response.size()) {
            const ssize_t written =
                ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (written <= 0) {
                return;
            }
            sent += static_cast<size_t>(written);
        }
    }

    Handler m_handler;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::atomic<int> m_closedByClient{0};
    std::thread m_thread;
};
