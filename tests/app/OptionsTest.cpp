#include "app/Options.h"

#include <gtest/gtest.h>

TEST(Options, ParsesEveryFlag) {
    auto result = ParseOptions({"--headless", "--frames", "120", "--data-dir=/tmp/x", "--seed", "7", "--slot",
                                "2", "--screenshot", "out.png", "--time-server", "127.0.0.1:1234",
                                "--time-server", "time.example"});
    ASSERT_TRUE(result.Parsed) << result.Error;
    const Options& o = *result.Parsed;
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 120);
    EXPECT_EQ(o.DataDir, "/tmp/x");
    EXPECT_EQ(o.Seed, 7u);
    EXPECT_EQ(o.Slot, 2);
    EXPECT_EQ(o.Screenshot, "out.png");
    EXPECT_EQ(o.TimeServers, (std::vector<std::string>{"127.0.0.1:1234", "time.example"}));
    EXPECT_FALSE(o.ShowHelp);
}

TEST(Options, RejectsBadInput) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
        {{"--frames"}, "--frames needs a value (see --help)"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, 0 or more (got '-1')"},
        {{"--frames", "12x"}, "--frames needs a whole number of frames, 0 or more (got '12x')"},
        {{"--slot", "4"}, "--slot needs a city slot from 1 to 3 (got '4')"},
        {{"--slot", "0"}, "--slot needs a city slot from 1 to 3 (got '0')"},
        {{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295 (got '-3')"},
        {{"--data-dir="}, "--data-dir needs a folder"},
    };
    for (const auto& [args, error] : cases) {
        auto result = ParseOptions(args);
        EXPECT_FALSE(result.Parsed) << args[0];
        EXPECT_EQ(result.Error, error);
    }
}

TEST(Options, HelpListsEveryFlag) {
    auto result = ParseOptions({"--help"});
    ASSERT_TRUE(result.Parsed);
    EXPECT_TRUE(result.Parsed->ShowHelp);
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--seed", "--slot", "--screenshot",
                             "--time-server", "--help"})
        EXPECT_NE(OptionsHelpText().find(flag), std::string::npos) << flag;
}
