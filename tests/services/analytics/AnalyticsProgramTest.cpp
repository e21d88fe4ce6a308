/*
 * Runs the program headless for 600 frames on a temporary data folder and checks the analytics it
 * leaves there. The program has to finish before analytics.jsonl is read, one JSON object per
 * line. Of these the test keeps game_start and game_over and compares their services, order and
 * parameters.
 */
#include "platform/storage/JsonText.h"
#include "support/LoopbackTimeServer.h"
#include "support/Program.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The end of the run's log, to show where a run went wrong.
std::string LogTail(const fs::path& path) {
    std::ifstream in(path);
    // The extra parentheses keep this from being parsed as a function declaration. A log that
    // cannot be opened gives an empty text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kTail = 3000;
    return text.size() > kTail ? text.substr(text.size() - kTail) : text;
}

// Relies on the parsed object keeping the order of the file: sorted keys would put game_slot
// before game_version and fail the comparisons below.
std::vector<std::string> Keys(const platform::Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

TEST(AnalyticsProgramTest, ASlotRunRecordsItsGameStartAndThenItsGameOverWithEachService) {
    const test_support::TempFolder data("analytics-run");
    const fs::path& folder = data.Path();
    ASSERT_FALSE(folder.empty());
    // Started before the program, which needs its address as an argument, and alive until the test
    // ends.
    test_support::LoopbackTimeServer timeServer;
    ASSERT_EQ(test_support::Program({"--headless", "--data-dir", folder.string(), "--slot", "1", "--frames",
                                     "600", "--seed", "7", "--time-server", timeServer.Address()})
                  .Finish(),
              0);

    std::vector<platform::Json> sessionEvents;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // A line that does not parse becomes a null value, which the next check rejects and
        // prints.
        const platform::Json json = platform::ParseJson(line).value_or(platform::Json());
        ASSERT_TRUE(json.is_object()) << line;
        if (json["event"] == "game_start" || json["event"] == "game_over") {
            sessionEvents.push_back(json);
        }
    }
    // Two events for two services. Fatal, since the entries are read by index below.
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
    // Indexes 0 and 2 are the copies written for EngineAnalytics.
    const platform::Json& start = sessionEvents[0]["parameters"];
    EXPECT_EQ(Keys(start), (std::vector<std::string>{"game_version", "game_slot", "time_since_last_game"}));
    EXPECT_EQ(start["game_slot"], 1);
    EXPECT_EQ(start["time_since_last_game"], 0) << "the first game ever";
    const platform::Json& over = sessionEvents[2]["parameters"];
    EXPECT_EQ(Keys(over),
              (std::vector<std::string>{"game_version", "game_play_time", "game_level", "events_per_hour",
                                        "reward_delivery", "auto_delivery", "citizens_queued",
                                        "citizens_needing", "population", "disconnected"}));
    // 600 frames of 1/60 s from the moment the city was entered, and the few frames of its load.
    EXPECT_GE(over["game_play_time"].get<int>(), 10);
    // 600 / 60 is 10 s, and the load frames must add less than a second, so the whole number sent
    // has to be 10.
    EXPECT_LT(over["game_play_time"].get<int>(), 11);
}

} // namespace
