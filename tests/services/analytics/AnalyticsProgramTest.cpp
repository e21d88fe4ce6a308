#include "platform/net/Ipv4Address.h"
#include "platform/net/UdpSocket.h"
#include "platform/storage/JsonText.h"
#include "services/CloudTimeSntp.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// An SNTP server on the loopback interface with this machine's clock: the program's network clock gets
// ready, and a city can be entered, without a network.
class LoopbackTimeServer {
public:
    LoopbackTimeServer() {
        auto socket = platform::UdpSocket::Open();
        if (!socket) {
            return;
        }
        m_socket.emplace(std::move(socket.Value()));
        (void)m_socket->SetTimeouts(std::chrono::milliseconds(200), std::chrono::milliseconds(100));
        if (!m_socket->Bind(platform::Ipv4Address::Loopback(), 0)) {
            return;
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackTimeServer() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    LoopbackTimeServer(const LoopbackTimeServer&) = delete;
    LoopbackTimeServer& operator=(const LoopbackTimeServer&) = delete;

    std::string Address() const {
        return "127.0.0.1:" + std::to_string(m_socket ? m_socket->LocalPort() : 0);
    }

private:
    void Serve() {
        std::array<std::uint8_t, 512> buffer{};
        while (!m_stop) {
            auto peer = m_socket->ReceiveFrom(buffer);
            if (!peer) {
                continue;
            }
            const auto now = platform::DateTime::FromUnixMilliseconds(
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count());
            const auto reply = CloudTimeSntp::BuildReply(std::span(buffer.data(), peer.Value().Size), now);
            (void)m_socket->SendTo(reply, peer.Value().Address, peer.Value().Port);
        }
    }

    std::optional<platform::UdpSocket> m_socket;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

fs::path ProgramPath() {
    const char* buildDir = std::getenv("CITYBUILDER_BUILD_DIR");
    return fs::path(buildDir != nullptr ? buildDir : ".") / "app" / "citybuilder";
}

// Runs the program to its end with its output discarded; the exit code, or -1.
int RunProgram(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::vector<std::string> argv = {ProgramPath().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& arg : argv) {
            pointers.push_back(arg.data());
        }
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The end of the run's log, to show where a run went wrong.
std::string LogTail(const fs::path& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kTail = 3000;
    return text.size() > kTail ? text.substr(text.size() - kTail) : text;
}

std::vector<std::string> Keys(const platform::Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

TEST(AnalyticsProgramTest, ASlotRunRecordsItsGameStartAndThenItsGameOverWithEachService) {
    char pattern[] = "/tmp/citybuilder-analytics-run-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    LoopbackTimeServer timeServer;
    ASSERT_EQ(RunProgram({"--headless", "--data-dir", folder.string(), "--slot", "1", "--frames", "600",
                          "--seed", "7", "--time-server", timeServer.Address()}),
              0);

    std::vector<platform::Json> sessionEvents;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const platform::Json json = platform::ParseJson(line).value_or(platform::Json());
        ASSERT_TRUE(json.is_object()) << line;
        if (json["event"] == "game_start" || json["event"] == "game_over") {
            sessionEvents.push_back(json);
        }
    }
    ASSERT_EQ(sessionEvents.size(), 4u) << LogTail(folder / "citybuilder.log");
    const std::vector<std::pair<std::string, std::string>> expected = {{"EngineAnalytics", "game_start"},
                                                                       {"SocialSDK", "game_start"},
                                                                       {"EngineAnalytics", "game_over"},
                                                                       {"SocialSDK", "game_over"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sessionEvents[i]["service"], expected[i].first) << i;
        EXPECT_EQ(sessionEvents[i]["event"], expected[i].second) << i;
        EXPECT_EQ(sessionEvents[i]["parameters"]["game_version"], "0.1.1535") << i;
    }
    const platform::Json& start = sessionEvents[0]["parameters"];
    EXPECT_EQ(Keys(start), (std::vector<std::string>{"game_version", "game_slot", "time_since_last_game"}));
    EXPECT_EQ(start["game_slot"], 1);
    EXPECT_EQ(start["time_since_last_game"], 0) << "the first game ever";
    const platform::Json& over = sessionEvents[2]["parameters"];
    EXPECT_EQ(Keys(over),
              (std::vector<std::string>{"game_version", "game_play_time", "game_level", "events_per_hour",
                                        "reward_delivery", "auto_delivery", "citizens_queued",
                                        "citizens_needing", "population", "disconnected"}));
    EXPECT_GT(over["game_play_time"].get<int>(), 0);
    EXPECT_LT(over["game_play_time"].get<int>(), 10);

    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

} // namespace
