/*
 * Tests the network clock with real sockets and threads on the loopback interface, first inside
 * this process and then in the built program started as a child. A small SNTP server answers each
 * request with whatever datagrams its script derives from the honest reply, which allows forged,
 * refused or repeated answers. In the in-process tests device time is manual while waiting is
 * bounded by a steady clock, so long rests pass at once and a hang still ends. Tests start the
 * server before naming its address to the clock, because the port is known only once it is bound.
 */
#include "../../platform/net/LoopbackHttpServer.h"
#include "platform/net/UdpSocket.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

// POSIX leaves this declaration to the program; it is passed on so that the child inherits the
// environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using Datagram = std::vector<std::uint8_t>;

// What a server sends for its request number `request` (from 0), given the honest answer.
using ReplyScript = std::function<std::vector<Datagram>(int request, const Datagram& honest)>;

// Changes the last byte of the originate timestamp. An XOR with a non-zero value always gives a
// different byte, so the result can never match the request by chance.
Datagram WithWrongOriginate(Datagram reply) {
    reply[31] ^= 0x5A;
    return reply;
}

// Stratum 0 at byte 1 and four code characters from byte 12 turn a normal reply into a
// kiss-o'-death. The originate timestamp is untouched, so the reply still counts as an answer to
// the request.
Datagram AsKissOfDeath(Datagram reply, const char* code) {
    reply[1] = 0;
    std::copy_n(code, 4, reply.begin() + 12);
    return reply;
}

ReplyScript Honest() {
    return [](int, const Datagram& honest) {
        return std::vector<Datagram>{honest};
    };
}

ReplyScript WrongOriginate() {
    return [](int, const Datagram& honest) {
        return std::vector<Datagram>{WithWrongOriginate(honest)};
    };
}

// An SNTP server on 127.0.0.1 with an ephemeral port: answers with the device clock's time plus an offset,
// in the datagrams its script makes of the honest answer.
class LoopbackSntpServer {
public:
    // Binding to port 0 lets the system pick a free port, so servers in parallel test runs don't
    // collide. The thread starts last, when the socket is bound and the members it reads are
    // initialised.
    LoopbackSntpServer(double offsetSeconds, ReplyScript script)
        : m_socket(platform::UdpSocket::Open().Value()), m_offsetSeconds(offsetSeconds),
          m_script(std::move(script)) {
        EXPECT_TRUE(m_socket.Bind(platform::Ipv4Address::Loopback(), 0));
        // The short time-outs bring Serve back to its stop flag regularly; without them the
        // destructor could wait forever for a datagram.
        EXPECT_TRUE(m_socket.SetTimeouts(100ms, 20ms));
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackSntpServer() {
        // The flag is set before the join, and the join ends before the socket and script used by
        // the thread are destroyed.
        m_stop = true;
        m_thread.join();
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_socket.LocalPort()); }
    int RequestCount() const { return m_requests.load(); }

private:
    void Serve() {
        std::vector<std::uint8_t> buffer(512);
        while (!m_stop) {
            platform::Result<platform::UdpPeer> peer = m_socket.ReceiveFrom(buffer);
            if (!peer) {
                // A time-out lands here too, and leads back to the check of m_stop.
                continue;
            }
            const platform::DateTime now =
                platform::DeviceClock::Current().UtcNow().AddSeconds(m_offsetSeconds);
            // Only the bytes actually received are passed on, not the whole 512-byte buffer.
            const auto honest = CloudTimeSntp::BuildReply(std::span(buffer.data(), peer.Value().Size), now);
            // The count before the increment is the request number, so the script sees 0 for the
            // first request.
            const std::vector<Datagram> replies =
                m_script(m_requests.load(), Datagram(honest.begin(), honest.end()));
            // Counted before the replies leave, so a client that has its answer always sees the count.
            ++m_requests;
            for (const Datagram& reply : replies) {
                (void)m_socket.SendTo(reply, peer.Value().Address, peer.Value().Port);
            }
        }
    }

    platform::UdpSocket m_socket;
    double m_offsetSeconds;
    ReplyScript m_script;
    // Written by the test thread and read by the server thread, hence atomic; the request count
    // goes the other way.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    // Declared last, so the members used by the thread exist before it.
    std::thread m_thread;
};

// Measures real time, since a manual device clock would never reach a deadline by itself. The
// condition is evaluated at least once and may do work, as in FramesUntil, where each evaluation
// runs a frame.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit = 10s) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// The clock with real worker threads and sockets, against servers on this machine.
class CloudTimeLoopbackTest : public ::testing::Test {
protected:
    // The engine's member initialiser has already run when this body starts. Tests set their
    // servers afterwards and only then call Bootstrap.
    CloudTimeLoopbackTest() {
        platform::PlayerPrefs::SetStore(&m_prefs);
        CloudTime::ResetSettings();
    }
    ~CloudTimeLoopbackTest() override {
        // The engine is shut down while the settings and preference store it may use are still in
        // place.
        m_engine.reset();
        CloudTime::ResetSettings();
        platform::PlayerPrefs::SetStore(nullptr);
    }

    // Runs frames until the clock is ready or the failure line shows, bounded in time.
    bool FramesUntil(const std::function<bool()>& condition) {
        // The frame comes before the check, so the condition sees what a worker delivered up to
        // that frame.
        return WaitFor([&] {
            m_engine->RunFrame();
            return condition();
        });
    }

    // A new run of the program with the same preferences.
    void Restart() {
        // The old engine ends before the log is cleared, so nothing it writes while closing is
        // taken for output of the new run.
        m_engine.reset();
        m_log.Clear();
        m_engine = std::make_unique<platform::Engine>();
    }

    // A second passes on the device while the clock is polled, as the connect panel does, until no
    // attempt is in flight.
    bool PollForASecond() {
        // One second of device time passes in a single step; the frames after it use real time
        // only.
        m_clock.AdvanceSeconds(1);
        return FramesUntil(
            [] { return CloudTime::IsReady() || !CloudTime::instance().IsCurrentlyChecking(); });
    }

    platform::ManualDeviceClock m_clock;
    platform::ScopedDeviceClock m_clockScope{m_clock};
    platform::MemoryPreferences m_prefs;
    platform::LogCapture m_log;
    std::unique_ptr<platform::Engine> m_engine = std::make_unique<platform::Engine>();
};

TEST_F(CloudTimeLoopbackTest, TheClockGetsReadyAgainstALoopbackTimeServer) {
    LoopbackSntpServer server(1234, Honest());
    CloudTime::SetServerList({server.Address()});
    CloudTime::Bootstrap();
    ASSERT_TRUE(FramesUntil([] { return CloudTime::IsReady(); }));
    m_engine->RunFrame();
    EXPECT_EQ(CloudTime::instance().NtpTimeOffset(), 1234);
    EXPECT_TRUE(m_log.Contains("[CloudTime] new time offset: 1234"));
}

// The bad reply does not end the attempt: it is skipped and the client goes on listening until its
// time-out. The mismatch is then given as the reason for the failure, and no offset is stored. The
// single request shows that nothing was sent again in the meantime.
TEST_F(CloudTimeLoopbackTest, AServerThatDoesNotEchoTheRequestIsNeverBelieved) {
    LoopbackSntpServer server(1234, WrongOriginate());
    CloudTime::SetServerList({server.Address()});
    // The attempt waits its whole time-out for a believable answer.
    CloudTime::SetSocketTimeout(300ms);
    CloudTime::Bootstrap();
    ASSERT_TRUE(FramesUntil([&] { return m_log.ContainsPrefix("[CloudTime] NtpImpl() failed: "); }));
    EXPECT_TRUE(m_log.Contains(
        "[CloudTime] NtpImpl() failed: reply does not answer our request (originate timestamp differs)"));
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_FALSE(CloudTime::IsReady());
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(CloudTime::kOffsetPrefsKey));
}

TEST_F(CloudTimeLoopbackTest, StrayDatagramsBeforeTheAnswerAreSkipped) {
    // In order: 12 bytes, too short for an NTP packet; a DENY with the wrong originate; an
    // ordinary reply with the wrong originate; and the honest one. The originate must be checked
    // before the kiss code, or the second datagram would drop the only server.
    LoopbackSntpServer server(1234, [](int, const Datagram& honest) {
        return std::vector<Datagram>{Datagram(12, 0xEE), AsKissOfDeath(WithWrongOriginate(honest), "DENY"),
                                     WithWrongOriginate(honest), honest};
    });
    CloudTime::SetServerList({server.Address()});
    CloudTime::Bootstrap();
    ASSERT_TRUE(FramesUntil([] { return CloudTime::IsReady(); }));
    m_engine->RunFrame();
    EXPECT_EQ(CloudTime::instance().NtpTimeOffset(), 1234);
    EXPECT_EQ(server.RequestCount(), 1) << "one attempt read all four datagrams";
    EXPECT_FALSE(m_log.ContainsPrefix("[CloudTime] NtpImpl() failed: "));
    EXPECT_FALSE(CloudTime::instance().IsServerDropped(0)) << "a forged DENY is not believed";
}

// The server sends the kiss to request 0 and honest answers after that, so a second request is
// enough to make the clock ready. DENY and RSTR drop the server for the run: the count stays at 1
// through all 120 polled seconds. RATE and INIT only impose a rest of 16 seconds, after which
// request 2 succeeds.
TEST_F(CloudTimeLoopbackTest, ASoleServerThatDeniesIsDroppedButOneThatAsksToSlowDownIsAskedAgain) {
    struct Case {
        const char* Code;
        bool AskedAgain;
    };
    const Case cases[] = {{"DENY", false}, {"RSTR", false}, {"RATE", true}, {"INIT", true}};
    for (const Case& c : cases) {
        // Gives each case a fresh clock, so a server dropped or resting in one case does not
        // affect the next.
        Restart();
        LoopbackSntpServer server(1234, [code = c.Code](int request, const Datagram& honest) {
            return std::vector<Datagram>{request == 0 ? AsKissOfDeath(honest, code) : honest};
        });
        CloudTime::SetServerList({server.Address()});
        CloudTime::Bootstrap();
        ASSERT_TRUE(FramesUntil([&] {
            return m_log.ContainsPrefix("[CloudTime] NtpImpl() failed: kiss-o'-death");
        })) << c.Code;
        int seconds = 0;
        // Counts device seconds, not real ones, and stops early once the clock is ready.
        for (; seconds < 120 && !CloudTime::IsReady(); ++seconds) {
            ASSERT_TRUE(PollForASecond()) << c.Code;
        }
        const std::string kissLine =
            std::string("[CloudTime] NtpImpl() failed: kiss-o'-death ") + c.Code + " from the server; ";
        if (c.AskedAgain) {
            EXPECT_TRUE(CloudTime::IsReady()) << c.Code;
            EXPECT_EQ(server.RequestCount(), 2) << c.Code;
            EXPECT_GE(seconds, 16) << c.Code << ": asked again only after its rest";
            EXPECT_TRUE(
                m_log.Contains(kissLine + "asking " + server.Address() + " again in 16 s at the earliest"))
                << c.Code;
        } else {
            EXPECT_FALSE(CloudTime::IsReady()) << c.Code;
            EXPECT_EQ(server.RequestCount(), 1) << c.Code << ": never asked again";
            EXPECT_TRUE(m_log.Contains(kissLine + "not asking " + server.Address() + " again this run"))
                << c.Code;
        }
    }
}

TEST_F(CloudTimeLoopbackTest, WithoutAnAnsweringServerTheLoopbackFallbackGivesTheTime) {
    std::uint16_t closedPort = 0;
    {
        // Binding finds a free port, and leaving the block closes the socket, so nothing listens
        // there. On Linux a datagram to such a loopback port is answered with an error, which the
        // client sees as "Connection refused" instead of waiting for its time-out.
        platform::UdpSocket closed = platform::UdpSocket::Open().Value();
        ASSERT_TRUE(closed.Bind(platform::Ipv4Address::Loopback(), 0));
        closedPort = closed.LocalPort();
    }
    // Any path but /time gets a 404, so a ready clock also proves that the configured path was
    // requested.
    LoopbackHttpServer http([this](const std::string& path) {
        const std::int64_t now = m_clock.UtcNow().ToUnixSeconds();
        return LoopbackHttpServer::Reply{path == "/time" ? 200 : 404, std::to_string(now - 77) + ".25",
                                         false};
    });
    CloudTime::SetServerList({"127.0.0.1:" + std::to_string(closedPort)});
    CloudTime::SetHttpFallbackEndpoint(http.Url("/time"));
    CloudTime::Bootstrap();
    ASSERT_TRUE(FramesUntil([&] { return m_log.ContainsPrefix("[CloudTime] NtpImpl() failed: "); }));
    EXPECT_TRUE(m_log.Contains("[CloudTime] NtpImpl() failed: receive failed: Connection refused"));
    // The manual clock stands still unless moved, so the wait before the fallback has to be
    // stepped over by hand.
    m_clock.AdvanceSeconds(3);
    ASSERT_TRUE(FramesUntil([] { return CloudTime::IsReady(); }));
    m_engine->RunFrame();
    EXPECT_EQ(http.RequestCount(), 1);
    // The body says 77 seconds ago plus 0.25, a difference of -76.75 seconds, and cutting towards
    // zero leaves -76. Rounding would give -77.
    EXPECT_EQ(CloudTime::instance().NtpTimeOffset(), -76) << "77 s behind, a quarter second past: truncated";
}

// The program itself, run headless with --time-server against a loopback server.
class CitybuilderTimeServerTest : public ::testing::Test {
protected:
    CitybuilderTimeServerTest() {
        std::random_device random;
        // The random suffix keeps test processes running side by side out of each other's log and
        // preferences.
        m_dataDir = std::filesystem::temp_directory_path() / ("citybuilder-time-" + std::to_string(random()));
        std::filesystem::create_directories(m_dataDir);
    }
    ~CitybuilderTimeServerTest() override {
        std::error_code error;
        // The error_code overload is used because an exception must not leave a destructor.
        std::filesystem::remove_all(m_dataDir, error);
    }

    // Without the environment variable the path is relative to the working directory. The tests
    // skip themselves when no program is found there.
    static std::filesystem::path Program() {
        const char* buildDir = std::getenv("CITYBUILDER_BUILD_DIR");
        return std::filesystem::path(buildDir != nullptr ? buildDir : "") / "app" / "citybuilder";
    }

    // Reads the whole file afresh on each call, as the child keeps appending to it. Until the file
    // exists the result is empty, which a poll treats as not logged yet.
    std::string LogText() const {
        std::ifstream file(m_dataDir / "citybuilder.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string PreferencesText() const {
        std::ifstream file(m_dataDir / "preferences.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Starts the program, waits until its log shows `line` (bounded), then stops it as a user would.
    bool RunUntilLogged(const std::string& timeServer, const std::string& line) {
        const std::string program = Program().string();
        const std::string dataDir = m_dataDir.string();
        std::vector<std::string> args = {program, "--headless",    "--data-dir",
                                         dataDir, "--time-server", timeServer};
        // Points into the strings of args, which is complete by now; adding to args later could
        // move them and leave these pointers dangling.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        // The argument array must end with a null pointer.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 2 is standard error, so the child's messages stay out of the test output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        // Failure is reported through the return value, and then there is no child to stop.
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return false;
        }
        const bool logged = WaitFor([&] { return LogText().find(line) != std::string::npos; }, 30s);
        // Sent whether or not the line appeared, so a failed wait does not leave the program
        // running.
        kill(child, SIGTERM);
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child is still running, which keeps the wait
        // bounded; the call that returns its pid also reaps it.
        if (!WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, 20s)) {
            kill(child, SIGKILL);
            // This wait may block, since SIGKILL cannot be caught or ignored.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the program did not stop on SIGTERM";
        }
        return logged;
    }

    std::filesystem::path m_dataDir;
};

TEST_F(CitybuilderTimeServerTest, TheProgramTakesItsOffsetFromTheTimeServerGivenOnTheCommandLine) {
    if (!std::filesystem::exists(Program())) {
        GTEST_SKIP() << "build the citybuilder program first: " << Program();
    }
    // Half a second more, so the reply's millisecond truncation and the trip cannot change the whole seconds.
    LoopbackSntpServer server(4321.5, Honest());
    // On failure the program's log is printed, as its standard error was discarded.
    EXPECT_TRUE(RunUntilLogged(server.Address(), "[CloudTime] new time offset: 4321")) << LogText();
    // Read after the program has ended, so the offset must have been written by then.
    EXPECT_NE(PreferencesText().find("4321"), std::string::npos) << PreferencesText();
}

TEST_F(CitybuilderTimeServerTest,
       AgainstAServerWithTheWrongOriginateTheProgramNeverGetsReadyNorStoresAnOffset) {
    if (!std::filesystem::exists(Program())) {
        GTEST_SKIP() << "build the citybuilder program first: " << Program();
    }
    LoopbackSntpServer server(4321, WrongOriginate());
    // Waits for the logged refusal first; otherwise the missing offset below could simply mean
    // that no attempt had finished.
    EXPECT_TRUE(RunUntilLogged(server.Address(), "originate timestamp differs")) << LogText();
    // A lower bound, since the program runs on its own time and may have asked again before it was
    // stopped.
    EXPECT_GE(server.RequestCount(), 1);
    EXPECT_EQ(LogText().find("[CloudTime] new time offset: "), std::string::npos);
    EXPECT_EQ(PreferencesText().find(CloudTime::kOffsetPrefsKey), std::string::npos) << PreferencesText();
}

} // namespace
