/*
 * Checks when the analytics log rotates into its previous file. The fixture points the persistent
 * data path at a temporary folder, which the static log functions then use; each test fills the
 * log to a chosen size, appends, and reads the files back.
 */
#include "platform/device/AnalyticsEventLog.h"

#include "platform/storage/Paths.h"
#include "support/SaveFiles.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::AnalyticsEventLog;
using test_support::ReadBytes;

class AnalyticsEventLogTest : public testing::Test {
protected:
    // The old path is saved in the initializer list, before the body redirects it.
    AnalyticsEventLogTest() : m_savedPath(platform::Paths::PersistentDataPath()) {
        platform::Paths::SetPersistentDataPath(m_folder.Path().string());
    }
    // Runs before the members are destroyed, so the path is restored while the temporary folder
    // still exists.
    ~AnalyticsEventLogTest() override { platform::Paths::SetPersistentDataPath(m_savedPath); }

    // Fills the log with whole filler lines up to `bytes`.
    static void FillLog(std::uintmax_t bytes) {
        const std::string line(99, 'x');
        std::ofstream out(AnalyticsEventLog::FilePath(), std::ios::binary);
        // A line is 99 characters plus a newline. The remainder is written without a newline to
        // hit the size exactly: 250 bytes give two lines and 50 'y'.
        for (std::uintmax_t written = 0; written + 100 <= bytes; written += 100) {
            out << line << '\n';
        }
        out << std::string(bytes % 100, 'y');
    }

    static int Lines(const std::string& path) {
        const std::string text = ReadBytes(path);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    test_support::TempFolder m_folder{"analytics-log"};
    std::string m_savedPath;
};

TEST_F(AnalyticsEventLogTest, AppendsBelowTheRotationSize) {
    // One byte short of the limit: the size is judged before the write, so this append may pass
    // the limit without rotating.
    FillLog(AnalyticsEventLog::kRotateBytes - 1);
    AnalyticsEventLog::Append("test", "first", {});
    EXPECT_GT(std::filesystem::file_size(AnalyticsEventLog::FilePath()), AnalyticsEventLog::kRotateBytes);
    EXPECT_FALSE(std::filesystem::exists(AnalyticsEventLog::PreviousFilePath()));
}

TEST_F(AnalyticsEventLogTest, AFullLogBecomesThePreviousOneAndReplacesAnOlderOne) {
    std::ofstream(AnalyticsEventLog::PreviousFilePath()) << "oldest\n";
    FillLog(AnalyticsEventLog::kRotateBytes);
    const std::string full = ReadBytes(AnalyticsEventLog::FilePath());

    AnalyticsEventLog::Append("test", "after rotation", {});
    AnalyticsEventLog::Append("test", "and one more", {});

    EXPECT_EQ(ReadBytes(AnalyticsEventLog::PreviousFilePath()), full);
    // Only the first append rotates; the second finds a short log and adds to it.
    EXPECT_EQ(Lines(AnalyticsEventLog::FilePath()), 2);
    EXPECT_NE(ReadBytes(AnalyticsEventLog::FilePath()).find("\"event\":\"after rotation\""),
              std::string::npos);
}

} // namespace
