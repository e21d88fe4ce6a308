/*
 * Runs the game as a separate process and judges it from outside: by exit status, output lines,
 * log files and the save file in a data folder of its own. A loopback time server, shared by the
 * tests, gives slot runs the network time they need to enter a city. The tests cover saving and
 * loading across runs, refused flags, damaged saves, failed writes, and quits by signal or kill.
 * Slot runs with a frame count end by themselves; the others go on until the test stops them,
 * after waiting for an output line that shows how far the run has come.
 */
#include "support/Program.h"

#include "platform/net/Ipv4Address.h"
#include "platform/net/UdpSocket.h"
#include "platform/storage/JsonText.h"
#include "support/LoopbackTimeServer.h"
#include "support/SaveFiles.h"
#include "support/TempFolder.h"
#include "support/window/XvfbDisplay.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using test_support::Program;
using test_support::ReadBytes;
using test_support::RejectedFiles;
using test_support::TopLevelKeys;

class DataFolder : public test_support::TempFolder {
public:
    DataFolder() : TempFolder("program") {}
    fs::path SlotFile() const { return Path() / "Game1.json"; }
};

// A static local is built on the first call and lives until the test process ends, so the tests
// share one server.
test_support::LoopbackTimeServer& TimeServer() {
    static test_support::LoopbackTimeServer server;
    return server;
}

std::vector<std::string> SlotRun(const DataFolder& folder, int frames) {
    return {"--headless", "--data-dir",    folder.Path().string(), "--slot",
            "1",          "--frames",      std::to_string(frames), "--seed",
            "7",          "--time-server", TimeServer().Address()};
}

// Gives -1.0 when the text does not parse as a JSON object.
double CityLifeTime(const fs::path& slotFile) {
    const auto json = platform::ParseJsonObject(ReadBytes(slotFile));
    return json ? (*json)["GameTime"]["CityLifeTime"].get<double>() : -1.0;
}

// Lines of the output that contain the text.
int CountLines(const std::string& output, std::string_view text) {
    std::istringstream lines(output);
    int count = 0;
    // An empty text is found at position 0 of a line, so it counts all lines; a line that holds
    // the text twice counts once.
    for (std::string line; std::getline(lines, line);)
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST(ProgramTest, ASlotRunWritesItsCityAndTheNextRunLoadsItOlder) {
    DataFolder folder;
    Program first(SlotRun(folder, 600));
    ASSERT_EQ(first.Finish(), 0) << first.Output();
    const auto firstEnded = std::chrono::system_clock::now();

    const std::string bytes = ReadBytes(folder.SlotFile());
    ASSERT_GE(bytes.size(), 3u) << first.Output();
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // Pins the layout as well as the values: key order, four-space indent and line feeds.
    EXPECT_NE(bytes.find("{\n    \"Version\": 11,\n    \"GameLevel\": 0,\n    \"GameTime\": {\n"),
              std::string::npos);
    const std::vector<std::string> keys = TopLevelKeys(std::string(platform::SkipByteOrderMark(bytes)));
    ASSERT_GE(keys.size(), 16u);
    EXPECT_EQ(keys.front(), "Version");
    EXPECT_EQ(keys[8], "Map");
    EXPECT_EQ(keys.back(), "WelcomeBack");
    EXPECT_NE(ReadBytes(folder.Path() / "citybuilder.log").find("saved user savegame"), std::string::npos);
    EXPECT_EQ(CountLines(first.Output(), "entered User1 from the command line"), 1);
    const double firstLifeTime = CityLifeTime(folder.SlotFile());

    Program second(SlotRun(folder, 300));
    ASSERT_EQ(second.Finish(), 0);
    // The gap runs from the end of the first run to the end of the second, so it includes the
    // second run's own time. The upper bound adds 5.0 s for 300 frames at 60 a second, and 2.0 s
    // of slack.
    const double gap = std::chrono::duration<double>(std::chrono::system_clock::now() - firstEnded).count();
    EXPECT_NE(second.Output().find("loaded user savegame: " + folder.SlotFile().string()), std::string::npos)
        << second.Output();
    EXPECT_GE(CityLifeTime(folder.SlotFile()), firstLifeTime + gap) << second.Output();
    EXPECT_LE(CityLifeTime(folder.SlotFile()), firstLifeTime + gap + 5.0 + 2.0)
        << "at most 300 frames and the gap";
    EXPECT_NE(ReadBytes(folder.Path() / "citybuilder.previous.log").find("saved user savegame"),
              std::string::npos)
        << "the first run's log is kept beside the second's";
}

TEST(ProgramTest, ASlotEntryThatNeverGetsTrustedTimeFailsAfterItsTimeOut) {
    DataFolder folder;
    // A bound socket that is not read keeps the port open, so requests get no answer and the run
    // has to give up at its own 0.5 s limit. Port 0 lets the system choose a free one, and the
    // socket must stay alive until the run has finished.
    auto silent = platform::UdpSocket::Open();
    ASSERT_TRUE(silent && silent.Value().Bind(platform::Ipv4Address::Loopback(), 0));
    Program run({"--headless", "--data-dir", folder.Path().string(), "--slot", "2", "--frames", "60",
                 "--slot-timeout", "0.5", "--time-server",
                 "127.0.0.1:" + std::to_string(silent.Value().LocalPort())});
    EXPECT_EQ(run.Finish(), 1) << run.Output();
    EXPECT_EQ(CountLines(run.Output(), "--slot 2: the city was not entered within 0.5 s: no time server "
                                       "answered, and entering a city needs trusted network time"),
              1)
        << run.Output();
    EXPECT_FALSE(fs::exists(folder.Path() / "Game2.json"));
}

TEST(ProgramTest, FlagsThatCannotWorkAreRefusedBeforeTheGameStarts) {
    const struct {
        std::vector<std::string> Args;
        const char* Line;
    } cases[] = {
        {{"--headless", "--screenshot", "shot.png"},
         "citybuilder: --screenshot needs a window: a --headless run draws nothing to take a picture of"},
        {{"--headless", "--time-server", "time.example:99999"}, "citybuilder: --time-server needs HOST"},
        {{"--headless", "--time-server", "bad host"}, "citybuilder: --time-server needs HOST"},
    };
    for (const auto& c : cases) {
        DataFolder folder;
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"--data-dir", folder.Path().string()});
        Program run(args);
        // Refused flags give status 2, which sets them apart from the 1 of a run that started and
        // then failed.
        EXPECT_EQ(run.Finish(), 2) << c.Line;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the output begins with the expected text.
        EXPECT_EQ(run.Output().rfind(c.Line, 0), 0u) << run.Output();
        EXPECT_EQ(CountLines(run.Output(), ""), 1) << run.Output();
        EXPECT_TRUE(fs::is_empty(folder.Path())) << "nothing ran: " << c.Line;
    }
}

// Sets an environment variable for the programs started while it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv, since the pointer from getenv may not hold after
        // the change. An empty m_old marks a variable that was not set, which the destructor
        // removes instead of setting it to an empty string.
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Kept as a pointer, not a copy: the name must outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ProgramTest, AScreenshotThatCannotBeWrittenFailsTheWindowedRunWithOneLine) {
    // The window's system libraries keep memory for the process's life and are unloaded before the leak
    // check can name them (the in-process window tests pin them); the sanitizer build checks the rest.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    // The option is appended after a colon so that options already set stay in force; if
    // detect_leaks was among them, the later value wins.
    ScopedEnvironment noLeakCheck(
        "ASAN_OPTIONS", (std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0").c_str());
    platform::testing::XvfbDisplay display;
    if (!display.Available())
        GTEST_SKIP() << display.Problem();
    DataFolder folder;
    // The folder "missing" is not created, so the picture has nowhere to go.
    const std::string shot = (folder.Path() / "missing" / "shot.png").string();
    Program run({"--frames", "5", "--data-dir", folder.Path().string(), "--screenshot", shot, "--time-server",
                 TimeServer().Address()});
    EXPECT_EQ(run.Finish(), 1) << run.Output();
    EXPECT_EQ(CountLines(run.Output(), "screenshot"), 1) << run.Output();
    EXPECT_EQ(CountLines(run.Output(), "cannot write the screenshot " + shot), 1) << run.Output();
}

// Halve picks the damage: true cuts the file to its first half, which breaks the JSON, and false
// replaces it with "{}", which parses but has no version.
struct Damage {
    const char* Name;
    bool Halve;
    // How the log names the fault.
    const char* Kind;
};

class DamagedSlotProgramTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedSlotProgramTest, IsReportedMovedAsideAndReplacedByANewCity) {
    DataFolder folder;
    Program first(SlotRun(folder, 600));
    ASSERT_EQ(first.Finish(), 0);
    std::string damaged = "{}";
    if (GetParam().Halve) {
        const std::string whole = ReadBytes(folder.SlotFile());
        damaged = whole.substr(0, whole.size() / 2);
    }
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the second program starts.
    std::ofstream(folder.SlotFile(), std::ios::binary | std::ios::trunc) << damaged;

    Program second(SlotRun(folder, 600));
    ASSERT_EQ(second.Finish(), 0);
    EXPECT_NE(second.Output().find("failed to load user savegame (" + std::string(GetParam().Kind) +
                                   "): " + folder.SlotFile().string()),
              std::string::npos)
        << second.Output();
    const auto rejected = RejectedFiles(folder.Path(), "Game1.json");
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(ReadBytes(rejected[0]), damaged);
    EXPECT_EQ(TopLevelKeys(std::string(platform::SkipByteOrderMark(ReadBytes(folder.SlotFile())))).front(),
              "Version");
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSlotProgramTest,
                         testing::Values(Damage{"EmptyObject", false, "no version"},
                                         Damage{"HalfTheBytes", true, "bad JSON"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ProgramTest, KillingTheProgramAroundItsSavesNeverLeavesABrokenSlotFile) {
    DataFolder folder;
    for (int round = 0; round < 12; ++round) {
        Program run({"--headless", "--data-dir", folder.Path().string(), "--slot", "1", "--time-server",
                     TimeServer().Address()});
        // Even rounds stop the program around loading, odd ones once a save is reported. The
        // folder is kept across the rounds, so a run starts from what the killed one before it
        // left.
        ASSERT_TRUE(run.WaitForLine(round % 2 == 0 ? "game load (frame" : "saved user savegame"));
        run.Kill();
        // The process must be gone before the file is read, or it might still be writing.
        run.Wait();
        // A kill ahead of the first save can leave no slot file, which is a valid outcome.
        if (!fs::exists(folder.SlotFile()))
            continue;
        const std::string text(platform::SkipByteOrderMark(ReadBytes(folder.SlotFile())));
        const auto json = platform::ParseJsonObject(text);
        ASSERT_TRUE(json.has_value()) << "round " << round;
        EXPECT_EQ((*json)["Version"], 11);
    }
    EXPECT_TRUE(RejectedFiles(folder.Path(), "Game1.json").empty())
        << "no run ever found a file it had to reject";
}

TEST(ProgramTest, ATerminationSignalQuitsThroughTheSavingQuitPath) {
    DataFolder folder;
    Program run({"--headless", "--data-dir", folder.Path().string(), "--slot", "1", "--time-server",
                 TimeServer().Address()});
    // The writer reports a save a frame or more after the entry that triggered it.
    ASSERT_TRUE(run.WaitForLine("entered User1 from the command line"));
    ASSERT_TRUE(run.WaitForLine("saved user savegame"));
    // With the file removed after the first save was reported, a file found after the exit must
    // have been written again. Removed earlier, the pending first save could put it back.
    fs::remove(folder.SlotFile());
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Finish(), 0);
    EXPECT_TRUE(fs::exists(folder.SlotFile())) << "the quit path writes the city";
}

TEST(ProgramTest, AQuitWhoseSaveFailsExitsWithAnError) {
    DataFolder folder;
    // No file replaces a folder that holds something, whoever runs the test.
    fs::create_directories(folder.SlotFile() / "blocked");
    Program run({"--headless", "--data-dir", folder.Path().string(), "--slot", "1", "--time-server",
                 TimeServer().Address()});
    // The first save fails while the game keeps running; the signal then starts the quit save,
    // which fails on the same folder and turns the exit status into 1.
    ASSERT_TRUE(run.WaitForLine("failed to save user savegame"));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_NE(run.Output().find("the city could not be saved: exiting with status 1"), std::string::npos)
        << run.Output();
}

// A disk quota or `ulimit -f` must not kill the game mid-save: the write fails, the player is told, and
// the last good city stays on disk.
TEST(ProgramTest, AFileSizeLimitFailsTheSaveButNeitherKillsTheGameNorTouchesTheOldCity) {
    DataFolder folder;
    Program first(SlotRun(folder, 120));
    ASSERT_EQ(first.Finish(), 0) << first.Output();
    const std::string saved = ReadBytes(folder.SlotFile());
    ASSERT_GT(saved.size(), 2000u);

    // A file size limit of half a good save stops the write of a similar city midway. By default
    // the system ends a process that passes the limit with SIGXFSZ, so exit status 1 shows that
    // the program treats it as a failed write.
    Program limited(SlotRun(folder, 120), static_cast<rlim_t>(saved.size() / 2));
    EXPECT_EQ(limited.Finish(), 1) << "an exit, not a signal: " << limited.Output();
    EXPECT_NE(limited.Output().find("failed to save user savegame"), std::string::npos) << limited.Output();
    EXPECT_NE(limited.Output().find("File too large"), std::string::npos) << limited.Output();
    EXPECT_NE(limited.Output().find("the city could not be saved: exiting with status 1"), std::string::npos);
    // Equal bytes show that the failed save did not write over the old file in place.
    EXPECT_EQ(ReadBytes(folder.SlotFile()), saved);
    EXPECT_TRUE(RejectedFiles(folder.Path(), "Game1.json").empty());
}

} // namespace
