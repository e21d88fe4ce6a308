/*
 * Runs the log file through several starts in a temporary folder and reads the bytes left on disk.
 * Each LogFile object stands for one run: constructing it sets the old log aside, and lines logged
 * while it lives land in the new one.
 */
#include "app/LogFile.h"

#include "platform/scene/Log.h"
#include "support/SaveFiles.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

using test_support::ReadBytes;

TEST(LogFile, EachRunStartsAFreshFileAndKeepsOnlyTheRunBefore) {
    test_support::TempFolder folder("logfile");
    const std::string path = (folder / "citybuilder.log").string();
    const std::string previous = (folder / "citybuilder.previous.log").string();
    EXPECT_EQ(LogFile::PreviousPath(path), previous);

    // The object dies at the end of each pass, so the next pass finds a finished log to set aside.
    for (const char* run : {"first run", "second run", "third run"}) {
        LogFile file(path);
        platform::Log::Info(run);
    }

    EXPECT_EQ(ReadBytes(path),
              std::string(platform::Log::LevelName(platform::LogLevel::Info)) + "third run\n");
    EXPECT_NE(ReadBytes(previous).find("second run"), std::string::npos);
    EXPECT_EQ(ReadBytes(previous).find("first run"), std::string::npos);
}

TEST(LogFile, ALogThatCannotBeSetAsideIsAppendedTo) {
    test_support::TempFolder folder("logfile");
    const std::string path = (folder / "citybuilder.log").string();
    std::ofstream(path) << "kept\n";
    // A folder where the previous log should go makes the rename fail.
    std::filesystem::create_directories(LogFile::PreviousPath(path) + "/occupied");
    {
        // The capture has to exist before the LogFile, because the warning is raised while the
        // file is being opened.
        platform::LogCapture log;
        LogFile file(path);
        platform::Log::Info("next run");
        EXPECT_TRUE(log.ContainsPrefix("cannot keep the previous log " + path))
            << "the warning names the file";
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    }
    const std::string text = ReadBytes(path);
    EXPECT_EQ(text.rfind("kept\n", 0), 0u);
    EXPECT_NE(text.find("next run"), std::string::npos);
}

} // namespace
