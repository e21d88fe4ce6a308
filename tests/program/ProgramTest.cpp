#include "platform/net/Ipv4Address.h"
#include "platform/net/UdpSocket.h"
#include "platform/scene/DateTime.h"
#include "platform/storage/JsonText.h"
#include "services/CloudTimeSntp.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    const char* buildDir = std::getenv("CITYBUILDER_BUILD_DIR");
    return fs::path(buildDir != nullptr ? buildDir : ".") / "app" / "citybuilder";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DataFolder {
public:
    DataFolder() {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("citybuilder-program-" + std::to_string(random()));
        fs::create_directories(m_path);
    }
    ~DataFolder() {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    const fs::path& Path() const { return m_path; }
    fs::path SlotFile() const { return m_path / "Game1.json"; }

private:
    fs::path m_path;
};

// An SNTP server on the loopback interface that answers with this machine's clock, so the program's
// network clock gets ready without a network.
class LoopbackTimeServer {
public:
    LoopbackTimeServer() {
        auto socket = platform::UdpSocket::Open();
        if (!socket)
            return;
        m_socket.emplace(std::move(socket.Value()));
        (void)m_socket->SetTimeouts(std::chrono::milliseconds(200), std::chrono::milliseconds(100));
        if (!m_socket->Bind(platform::Ipv4Address::Loopback(), 0))
            return;
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackTimeServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::string Address() const {
        return "127.0.0.1:" + std::to_string(m_socket ? m_socket->LocalPort() : 0);
    }

private:
    void Serve() {
        std::array<std::uint8_t, 512> buffer{};
        while (!m_stop) {
            auto peer = m_socket->ReceiveFrom(buffer);
            if (!peer)
                continue;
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

LoopbackTimeServer& TimeServer() {
    static LoopbackTimeServer server;
    return server;
}

// A child process of the program with its stderr in a pipe.
class Program {
public:
    explicit Program(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDERR_FILENO);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::close(fds[0]);
            std::vector<std::string> argv = {ProgramPath().string()};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<char*> pointers;
            for (std::string& arg : argv)
                pointers.push_back(arg.data());
            pointers.push_back(nullptr);
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_stderr = fds[0];
    }
    ~Program() {
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        if (m_stderr >= 0)
            ::close(m_stderr);
    }

    // Reads stderr until a line starts with the prefix; false at the end of the output.
    bool WaitForLine(std::string_view prefix) {
        std::string line;
        char c = 0;
        while (::read(m_stderr, &c, 1) == 1) {
            m_output.push_back(c);
            if (c != '\n') {
                line.push_back(c);
                continue;
            }
            if (line.find(prefix) != std::string::npos)
                return true;
            line.clear();
        }
        return false;
    }
    // Reads the rest of stderr and waits for the exit code (-1 after a signal).
    int Finish() {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_stderr, buffer, sizeof buffer)) > 0)
            m_output.append(buffer, static_cast<size_t>(n));
        return Wait();
    }
    void Kill() { Signal(SIGKILL); }
    void Signal(int signal) { ::kill(m_pid, signal); }
    int Wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_stderr = -1;
    bool m_waited = false;
    std::string m_output;
};

std::vector<std::string> SlotRun(const DataFolder& folder, int frames) {
    return {"--headless", "--data-dir",    folder.Path().string(), "--slot",
            "1",          "--frames",      std::to_string(frames), "--seed",
            "7",          "--time-server", TimeServer().Address()};
}

double CityLifeTime(const fs::path& slotFile) {
    const auto json = platform::ParseJsonObject(ReadFile(slotFile));
    return json ? (*json)["GameTime"]["CityLifeTime"].get<double>() : -1.0;
}

std::vector<std::string> TopLevelKeys(const std::string& text) {
    std::vector<std::string> keys;
    const platform::Json json = platform::ParseJson(text).value_or(platform::Json());
    if (!json.is_object())
        return keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

std::vector<fs::path> RejectedFiles(const DataFolder& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("Game1.json.rejected-"))
            found.push_back(entry.path());
    }
    return found;
}

TEST(ProgramTest, ASlotRunWritesItsCityAndTheNextRunLoadsItOlder) {
    DataFolder folder;
    Program first(SlotRun(folder, 600));
    ASSERT_EQ(first.Finish(), 0) << first.Output();
    const auto firstEnded = std::chrono::system_clock::now();

    const std::string bytes = ReadFile(folder.SlotFile());
    ASSERT_GE(bytes.size(), 3u) << first.Output();
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("{\n    \"Version\": 11,\n    \"GameLevel\": 0,\n    \"GameTime\": {\n"),
              std::string::npos);
    const std::vector<std::string> keys = TopLevelKeys(std::string(platform::SkipByteOrderMark(bytes)));
    ASSERT_GE(keys.size(), 16u);
    EXPECT_EQ(keys.front(), "Version");
    EXPECT_EQ(keys[8], "Map");
    EXPECT_EQ(keys.back(), "WelcomeBack");
    EXPECT_NE(ReadFile(folder.Path() / "citybuilder.log").find("saved user savegame"), std::string::npos);
    const double firstLifeTime = CityLifeTime(folder.SlotFile());

    Program second(SlotRun(folder, 300));
    ASSERT_EQ(second.Finish(), 0);
    const double gap = std::chrono::duration<double>(std::chrono::system_clock::now() - firstEnded).count();
    EXPECT_NE(second.Output().find("loaded user savegame: " + folder.SlotFile().string()), std::string::npos)
        << second.Output();
    EXPECT_GE(CityLifeTime(folder.SlotFile()), firstLifeTime + gap) << second.Output();
    EXPECT_LE(CityLifeTime(folder.SlotFile()), firstLifeTime + gap + 5.0 + 2.0)
        << "at most 300 frames and the gap";
}

struct Damage {
    const char* Name;
    bool Halve;
};

class DamagedSlotProgramTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSlotProgramTest, IsReportedMovedAsideAndReplacedByANewCity) {
    DataFolder folder;
    Program first(SlotRun(folder, 600));
    ASSERT_EQ(first.Finish(), 0);
    std::string damaged = "{}";
    if (GetParam().Halve) {
        const std::string whole = ReadFile(folder.SlotFile());
        damaged = whole.substr(0, whole.size() / 2);
    }
    std::ofstream(folder.SlotFile(), std::ios::binary | std::ios::trunc) << damaged;

    Program second(SlotRun(folder, 600));
    ASSERT_EQ(second.Finish(), 0);
    EXPECT_NE(
        second.Output().find("failed to load user savegame (no version): " + folder.SlotFile().string()),
        std::string::npos)
        << second.Output();
    const auto rejected = RejectedFiles(folder);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(ReadFile(rejected[0]), damaged);
    EXPECT_EQ(TopLevelKeys(std::string(platform::SkipByteOrderMark(ReadFile(folder.SlotFile())))).front(),
              "Version");
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSlotProgramTest,
                         testing::Values(Damage{"EmptyObject", false}, Damage{"HalfTheBytes", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ProgramTest, KillingTheProgramAroundItsSavesNeverLeavesABrokenSlotFile) {
    DataFolder folder;
    for (int round = 0; round < 12; ++round) {
        Program run({"--headless", "--data-dir", folder.Path().string(), "--slot", "1", "--time-server",
                     TimeServer().Address()});
        ASSERT_TRUE(run.WaitForLine(round % 2 == 0 ? "game load (frame" : "saved user savegame"));
        run.Kill();
        run.Wait();
        if (!fs::exists(folder.SlotFile()))
            continue;
        const std::string text(platform::SkipByteOrderMark(ReadFile(folder.SlotFile())));
        const auto json = platform::ParseJsonObject(text);
        ASSERT_TRUE(json.has_value()) << "round " << round;
        EXPECT_EQ((*json)["Version"], 11);
    }
    EXPECT_TRUE(RejectedFiles(folder).empty()) << "no run ever found a file it had to reject";
}

TEST(ProgramTest, ATerminationSignalQuitsThroughTheSavingQuitPath) {
    DataFolder folder;
    Program run({"--headless", "--data-dir", folder.Path().string(), "--slot", "1", "--time-server",
                 TimeServer().Address()});
    ASSERT_TRUE(run.WaitForLine("saved user savegame"));
    ASSERT_TRUE(run.WaitForLine("entered User1 from the command line"));
    fs::remove(folder.SlotFile());
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_TRUE(fs::exists(folder.SlotFile())) << "the quit path writes the city";
}

} // namespace
