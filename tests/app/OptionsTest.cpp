/*
 * Feeds argument lists to ParseOptions and checks either the filled Options or the exact error
 * text. A result carries a Parsed value on success and an Error otherwise, so the tests assert
 * Parsed before reading through it and print Error when that fails.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

TEST(Options, ParsesEveryFlag) {
    // Mixes the two spellings, a value as the next argument and a value after an equals sign. The
    // repeated --time-server adds to a list, so both servers are expected in the order given,
    // while the other flags hold a single value.
    auto result = ParseOptions({"--frames", "120", "--data-dir=/tmp/x", "--seed", "7", "--slot", "2",
                                "--slot-timeout", "2.5", "--screenshot", "out.png", "--time-server",
                                "127.0.0.1:1234", "--time-server", "time.example"});
    ASSERT_TRUE(result.Parsed) << result.Error;
    const Options& o = *result.Parsed;
    EXPECT_FALSE(o.Headless);
    EXPECT_EQ(o.Frames, 120);
    EXPECT_EQ(o.DataDir, "/tmp/x");
    EXPECT_EQ(o.Seed, 7u);
    EXPECT_EQ(o.Slot, 2);
    EXPECT_EQ(o.SlotTimeout, 2.5);
    EXPECT_EQ(o.Screenshot, "out.png");
    EXPECT_EQ(o.TimeServers, (std::vector<std::string>{"127.0.0.1:1234", "time.example"}));
    EXPECT_FALSE(o.ShowHelp);

    auto headless = ParseOptions({"--headless"});
    ASSERT_TRUE(headless.Parsed) << headless.Error;
    EXPECT_TRUE(headless.Parsed->Headless);
    // No --slot-timeout was passed here, so this pins the default of 60 seconds.
    EXPECT_EQ(headless.Parsed->SlotTimeout, 60.0);
}

TEST(Options, AcceptsTimeServerNamesAddressesAndPorts) {
    // Covers the accepted edges: a bare name without dots, a hyphen and a digit inside a label, an
    // address without a port, and 65535 as the highest port.
    for (const char* server : {"localhost", "127.0.0.1", "pool-2.time.example.org:123", "10.0.0.1:65535"}) {
        auto result = ParseOptions({"--time-server", server});
        ASSERT_TRUE(result.Parsed) << server << ": " << result.Error;
        EXPECT_EQ(result.Parsed->TimeServers, std::vector<std::string>{server});
    }
}

TEST(Options, RejectsBadInput) {
    // Ends inside an open quote on purpose: each case appends the rejected value and the closing
    // "')", so an empty value gives "(got '')".
    const std::string serverHint =
        " needs HOST or HOST:PORT with a host name or IPv4 address and a port from 1 to 65535 (got '";
    // Each pair is an argument list and its full message, so rewording a message means changing it
    // here too. A value such as "-1" is still taken as the value of the flag before it and then
    // refused by range. The --headless and --screenshot clash is listed in both orders because it
    // must not depend on which flag comes first.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate' (see --help)"},
        {{"--frames"}, "--frames needs a value (see --help)"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, 0 or more (got '-1')"},
        {{"--frames", "12x"}, "--frames needs a whole number of frames, 0 or more (got '12x')"},
        {{"--slot", "4"}, "--slot needs a city slot from 1 to 3 (got '4')"},
        {{"--slot", "0"}, "--slot needs a city slot from 1 to 3 (got '0')"},
        {{"--slot-timeout", "0"}, "--slot-timeout needs a number of seconds above 0 (got '0')"},
        {{"--slot-timeout", "inf"}, "--slot-timeout needs a number of seconds above 0 (got 'inf')"},
        {{"--seed", "-3"}, "--seed needs a whole number from 0 to 4294967295 (got '-3')"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a window: a --headless run draws nothing to take a picture of"},
        {{"--screenshot", "a.png", "--headless"},
         "--screenshot needs a window: a --headless run draws nothing to take a picture of"},
        {{"--time-server="}, "--time-server" + serverHint + "')"},
        {{"--time-server", "time example.org"}, "--time-server" + serverHint + "time example.org')"},
        {{"--time-server", "time.example:0"}, "--time-server" + serverHint + "time.example:0')"},
        {{"--time-server", "time.example:65536"}, "--time-server" + serverHint + "time.example:65536')"},
        {{"--time-server", "time.example:ntp"}, "--time-server" + serverHint + "time.example:ntp')"},
        {{"--time-server", "time.example:"}, "--time-server" + serverHint + "time.example:')"},
        {{"--time-server", ":123"}, "--time-server" + serverHint + ":123')"},
        {{"--time-server", "time..example"}, "--time-server" + serverHint + "time..example')"},
        {{"--time-server", "-time.example"}, "--time-server" + serverHint + "-time.example')"},
    };
    // The checks do not stop the test, so one wrong message still lets the remaining cases run.
    for (const auto& [args, error] : cases) {
        auto result = ParseOptions(args);
        EXPECT_FALSE(result.Parsed) << args[0];
        EXPECT_EQ(result.Error, error);
    }
}

TEST(Options, HelpListsEveryFlagAndWhatEnteringACityNeeds) {
    auto result = ParseOptions({"--help"});
    ASSERT_TRUE(result.Parsed);
    EXPECT_TRUE(result.Parsed->ShowHelp);
    const std::string help = OptionsHelpText();
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--seed", "--slot", "--slot-timeout",
                             "--screenshot", "--time-server", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    EXPECT_NE(help.find("Entering a city needs trusted network time, so an internet connection"),
              std::string::npos);
    EXPECT_NE(help.find("Point --time-server at a server"), std::string::npos);
}
