#include "platform/storage/Files.h"
#include "support/TempFolder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

constexpr int kKills = 50;

// Version v is a complete JSON document of 1-200 KB whose payload can be checked against v alone.
std::string Document(std::int64_t version) {
    std::mt19937_64 sizes(static_cast<std::uint64_t>(version));
    const std::size_t size = 1024 + sizes() % (200 * 1024);
    std::string payload(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        payload[i] = static_cast<char>('a' + (static_cast<std::size_t>(version) + i) % 26);
    }
    return "{\"version\": " + std::to_string(version) + ", \"size\": " + std::to_string(size) +
           ", \"payload\": \"" + payload + "\"}\n";
}

// The version held by the file, or nothing when it is not exactly one complete document.
std::optional<std::int64_t> CompleteVersion(const fs::path& file) {
    Result<std::string> text = Files::ReadText(file);
    if (!text) {
        return std::nullopt;
    }
    const auto json = nlohmann::json::parse(text.Value(), nullptr, false);
    if (!json.is_object() || !json.contains("version") || !json.contains("payload")) {
        return std::nullopt;
    }
    const auto version = json["version"].get<std::int64_t>();
    if (json.dump() != nlohmann::json::parse(Document(version)).dump()) {
        return std::nullopt;
    }
    return version;
}

// The child rewrites the file forever, reporting each finished version through the pipe.
[[noreturn]] void RewriteForever(const fs::path& file, std::int64_t firstVersion, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (std::int64_t version = firstVersion;; ++version) {
        if (!Files::AtomicReplace(file, Document(version))) {
            ::_exit(3);
        }
        if (::write(reportFd, &version, sizeof version) != sizeof version) {
            ::_exit(4);
        }
    }
}

// Blocks until the child reports a version; nothing when it ended.
std::optional<std::int64_t> NextReport(int fd) {
    std::int64_t version = 0;
    ssize_t got = 0;
    do {
        got = ::read(fd, &version, sizeof version);
    } while (got < 0 && errno == EINTR);
    return got == sizeof version ? std::optional(version) : std::nullopt;
}

TEST(AtomicWriteKillTest, FileAlwaysHoldsOneCompleteVersion) {
    TempFolder folder;
    const fs::path file = folder / "Game1.json";
    std::mt19937 random(20240601);
    std::int64_t lastReported = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RewriteForever(file, lastReported + 1, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Let a random number of versions finish, then kill at a random point of the next one.
        const int finished = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < finished; ++i) {
            const std::optional<std::int64_t> report = NextReport(pipeFds[0]);
            ASSERT_TRUE(report.has_value()) << "the writer stopped on its own";
            lastReported = *report;
        }
        const unsigned spin = random() % 200'000;
        std::atomic<unsigned> spun{0};
        while (spun.fetch_add(1, std::memory_order_relaxed) < spin) {
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        for (std::optional<std::int64_t> late; (late = NextReport(pipeFds[0]));) {
            lastReported = *late;
        }
        ::close(pipeFds[0]);

        // Either the last reported version or the one whose rename landed just before the kill.
        const std::optional<std::int64_t> version = CompleteVersion(file);
        ASSERT_TRUE(version.has_value()) << "torn or empty file after a kill";
        ASSERT_TRUE(*version == lastReported || *version == lastReported + 1)
            << *version << " vs " << lastReported;
        lastReported = *version;
    }

    // The next write clears temporaries that the killed writers left behind.
    ASSERT_TRUE(Files::AtomicReplace(file, Document(lastReported + 1)));
    EXPECT_EQ(CompleteVersion(file), lastReported + 1);
    EXPECT_EQ(Files::ListDirectory(folder.Path()).Value(), std::vector<std::string>{"Game1.json"});
}

} // namespace
} // namespace platform
