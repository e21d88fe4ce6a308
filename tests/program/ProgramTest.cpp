#include "support/Program.h"

#include "platform/storage/JsonText.h"
#include "support/LoopbackTimeServer.h"
#include "support/SaveFiles.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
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

test_support::LoopbackTimeServer& TimeServer() {
    static test_support::LoopbackTimeServer server;
    return server;
}

std::vector<std::string> SlotRun(const DataFolder& folder, int frames) {
    return {"--headless", "--data-dir",    folder.Path().string(), "--slot",
            "1",          "--frames",      std::to_string(frames), "--seed",
            "7",          "--time-server", TimeServer().Address()};
}

double CityLifeTime(const fs::path& slotFile) {
    const auto json = platform::ParseJsonObject(ReadBytes(slotFile));
    return json ? (*json)["GameTime"]["CityLifeTime"].get<double>() : -1.0;
}

TEST(ProgramTest, ASlotRunWritesItsCityAndTheNextRunLoadsItOlder) {
    DataFolder folder;
    Program first(SlotRun(folder, 600));
    ASSERT_EQ(first.Finish(), 0) << first.Output();
    const auto firstEnded = std::chrono::system_clock::now();

    const std::string bytes = ReadBytes(folder.SlotFile());
    ASSERT_GE(bytes.size(), 3u) << first.Output();
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bytes.find("{\n    \"Version\": 11,\n    \"GameLevel\": 0,\n    \"GameTime\": {\n"),
              std::string::npos);
    const std::vector<std::string> keys = TopLevelKeys(std::string(platform::SkipByteOrderMark(bytes)));
    ASSERT_GE(keys.size(), 16u);
    EXPECT_EQ(keys.front(), "Version");
    EXPECT_EQ(keys[8], "Map");
    EXPECT_EQ(keys.back(), "WelcomeBack");
    EXPECT_NE(ReadBytes(folder.Path() / "citybuilder.log").find("saved user savegame"), std::string::npos);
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
        ASSERT_TRUE(run.WaitForLine(round % 2 == 0 ? "game load (frame" : "saved user savegame"));
        run.Kill();
        run.Wait();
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
    ASSERT_TRUE(run.WaitForLine("failed to save user savegame"));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Finish(), 1);
    EXPECT_NE(run.Output().find("the city could not be saved: exiting with status 1"), std::string::npos)
        << run.Output();
}

} // namespace
