#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of the citybuilder program.
struct Options {
    bool Headless = false;
    bool ShowHelp = false;
    bool FrameTimings = false;
    std::optional<int64_t> Frames;
    std::optional<std::string> DataDir;
    std::optional<uint32_t> Seed;
    std::optional<int> Slot;
    // Real seconds a --slot run waits for the city to be entered before it fails.
    double SlotTimeout = 60.0;
    std::optional<std::string> Screenshot;
    std::vector<std::string> TimeServers;
};

struct OptionsResult {
    std::optional<Options> Parsed;
    // Set when parsing failed: what to tell the user before exiting with code 2.
    std::string Error;
};

OptionsResult ParseOptions(const std::vector<std::string>& args);
std::string OptionsHelpText();
