#include "platform/scene/DateTime.h"
#include "platform/storage/JsonText.h"
#include "support/LoopbackTimeServer.h"
#include "support/Program.h"
#include "support/SaveFiles.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using test_support::LoopbackTimeServer;
using test_support::Program;

constexpr std::int64_t kTenYears = 10 * 365 * 86400;
// 600 frames are 10 s of play; the rest covers the real time between two runs.
constexpr double kOneRun = 10.0 + 30.0;

struct SavedClock {
    double CityLifeTime = -1.0;
    platform::DateTime SaveTimeUTC;
};

// Runs the city of slot 1 in the folder for 600 frames against the server and reads back what its quit saved.
SavedClock PlayOnce(const test_support::TempFolder& folder, const LoopbackTimeServer& server,
                    std::string* output = nullptr) {
    Program run({"--headless", "--data-dir", folder.Path().string(), "--slot", "1", "--frames", "600",
                 "--seed", "7", "--time-server", server.Address()});
    const int exitCode = run.Finish();
    EXPECT_EQ(exitCode, 0) << run.Output();
    if (output != nullptr) {
        *output = run.Output();
    }
    const auto json = platform::ParseJsonObject(test_support::ReadBytes(folder.Path() / "Game1.json"));
    if (!json) {
        ADD_FAILURE() << "no slot file after the run: " << run.Output();
        return {};
    }
    const platform::Json& time = (*json)["GameTime"];
    SavedClock saved;
    saved.CityLifeTime = time["CityLifeTime"].get<double>();
    saved.SaveTimeUTC = platform::DateTime::FromBinary(time["SaveTimeUTC"].get<std::int64_t>())
                            .value_or(platform::DateTime());
    return saved;
}

// A city saved in an honest session, opened once against a server that lies by ten years and then again
// against the honest one: whichever way the lie goes, no time is counted twice and the saved moment never
// moves back.
TEST(TimeAwayProgramTest, AServerYearsBehindCreditsNoTimeAwayNowOrAtTheNextHonestVisit) {
    const test_support::TempFolder folder("time-behind");
    const LoopbackTimeServer honest;
    const LoopbackTimeServer behind(-kTenYears);
    const SavedClock first = PlayOnce(folder, honest);

    std::string output;
    const SavedClock lied = PlayOnce(folder, behind, &output);
    EXPECT_EQ(lied.SaveTimeUTC, first.SaveTimeUTC) << "the stamp stays at the later moment";
    EXPECT_GE(lied.CityLifeTime, first.CityLifeTime);
    EXPECT_LE(lied.CityLifeTime, first.CityLifeTime + kOneRun) << "no time away, only the play";
    EXPECT_NE(output.find("is later than the trusted time"), std::string::npos) << output;

    const SavedClock again = PlayOnce(folder, honest);
    EXPECT_GE(again.SaveTimeUTC, first.SaveTimeUTC);
    EXPECT_LE(again.CityLifeTime, lied.CityLifeTime + kOneRun) << "the lie's gap is not counted as time away";
}

TEST(TimeAwayProgramTest, AServerYearsAheadCreditsItsGapOnceAndTheHonestVisitAfterItNone) {
    const test_support::TempFolder folder("time-ahead");
    const LoopbackTimeServer honest;
    const LoopbackTimeServer ahead(kTenYears);
    const SavedClock first = PlayOnce(folder, honest);

    const SavedClock lied = PlayOnce(folder, ahead);
    EXPECT_GE(lied.CityLifeTime, first.CityLifeTime + static_cast<double>(kTenYears));
    EXPECT_LE(lied.CityLifeTime, first.CityLifeTime + static_cast<double>(kTenYears) + kOneRun);
    // The network clock keeps its offset in whole seconds.
    EXPECT_GE(lied.SaveTimeUTC, first.SaveTimeUTC.AddSeconds(static_cast<double>(kTenYears) - 2.0));

    std::string output;
    const SavedClock again = PlayOnce(folder, honest, &output);
    EXPECT_EQ(again.SaveTimeUTC, lied.SaveTimeUTC) << "the stamp never moves back";
    EXPECT_GE(again.CityLifeTime, lied.CityLifeTime);
    EXPECT_LE(again.CityLifeTime, lied.CityLifeTime + kOneRun) << "no time away, only the play";
    EXPECT_NE(output.find("is later than the trusted time"), std::string::npos) << output;
}

} // namespace
