#include "platform/device/NotificationsDesktop.h"

#include "game/Notifications.h"
#include "platform/scene/Log.h"
#include "platform/storage/Paths.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Sets only id, delay and message; the remaining fields keep their defaults. The fixed delay is
// the 86700000 ms that the log check below expects.
platform::LocalNotification Notice(int id, std::string message) {
    platform::LocalNotification notification;
    notification.Id = id;
    notification.DelayMilliseconds = 86700000;
    notification.Message = std::move(message);
    return notification;
}

// Keeps the stored order, which the tests rely on to see where a replaced notification ends up.
std::vector<int> PendingIds(const platform::NotificationsDesktop& device) {
    std::vector<int> ids;
    for (const platform::LocalNotification& n : device.Pending())
        ids.push_back(n.Id);
    return ids;
}

TEST(NotificationsDesktopTest, ScheduledNotificationsAreLoggedAndKeptInTheDataFolderUntilCancelled) {
    test_support::TempFolder folder("notifications");
    platform::Paths::SetPersistentDataPath(folder.Path().string());
    platform::LogCapture log;
    platform::NotificationsDesktop device;
    device.Schedule(Notice(201, "Deliveries have arrived in Game 1!"));
    device.Schedule(Notice(202, "Come and see how your city is going!"));
    // Scheduling an id again removes the old entry and appends the new one, so 201, 202 becomes
    // 202, 201 and the list does not grow.
    device.Schedule(Notice(201, "replaced"));
    EXPECT_TRUE(log.Contains("notification 201 in 86700000 ms: Deliveries have arrived in Game 1!"));
    EXPECT_EQ(PendingIds(device), (std::vector<int>{202, 201}));
    EXPECT_EQ(device.Pending().back().Message, "replaced");

    device.Cancel(202);
    // Cancelling an id that is not pending changes nothing.
    device.Cancel(999);
    EXPECT_EQ(PendingIds(device), (std::vector<int>{201}));
    EXPECT_EQ(platform::NotificationsDesktop().Pending().size(), 1u) << "read back from the file";

    // The same device object now reports an empty list, so Pending() follows the file and not a
    // copy held in memory.
    std::ofstream(platform::NotificationsDesktop::FilePath()) << "not json";
    EXPECT_TRUE(device.Pending().empty());
    EXPECT_TRUE(log.ContainsPrefix("ignoring "));
    platform::Paths::SetPersistentDataPath("");
}

TEST(NotificationsDesktopTest, AHostileFileIsIgnoredWithItsReasonAndReplacedByTheNextSchedule) {
    struct Case {
        std::string Text;
        const char* Reason;
    };
    // Each number sits just or far outside its field's type: 2147483648 is one above the largest
    // 32-bit int, -2147483649 one below the smallest, and 1e308 is far beyond a 64-bit integer.
    // The reason names the offending place, so [0].BackgroundColor[2] is the third colour
    // component of the first entry.
    const Case cases[] = {
        {"[{\"Id\": 201, \"Deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}]",
         "nested deeper than 256 levels"},
        {"[{\"Id\": 2147483648}]", "[0].Id: integer 2147483648 out of range"},
        {"[{\"Id\": 201, \"DelayMilliseconds\": 1e308}]",
         "[0].DelayMilliseconds: integer 1e+308 out of range"},
        {"[{\"Id\": 201, \"BackgroundColor\": [0, 0, -2147483649, 255]}]",
         "[0].BackgroundColor[2]: integer -2147483649 out of range"},
        {"[{\"Id\": 201.5}]", "[0].Id: expected an integer"},
    };
    test_support::TempFolder folder("notifications");
    platform::Paths::SetPersistentDataPath(folder.Path().string());
    platform::NotificationsDesktop device;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        std::ofstream(platform::NotificationsDesktop::FilePath(), std::ios::trunc) << c.Text;
        // A new capture for each case, so the first warning it holds belongs to this file text and
        // not to an earlier one.
        platform::LogCapture log;
        EXPECT_TRUE(device.Pending().empty());
        const std::string ignoring = "ignoring " + platform::NotificationsDesktop::FilePath().string() + ": ";
        ASSERT_TRUE(log.ContainsPrefix(ignoring));
        EXPECT_NE(log.Messages(platform::LogLevel::Warning).front().find(c.Reason), std::string::npos)
            << log.Messages(platform::LogLevel::Warning).front();

        // Scheduling on top of the refused file starts from an empty list, so only 202 is stored
        // and nothing of the 201 entries is carried over.
        device.Schedule(Notice(202, "Come and see how your city is going!"));
        EXPECT_EQ(PendingIds(device), (std::vector<int>{202})) << "the next schedule writes a sound file";
    }
    platform::Paths::SetPersistentDataPath("");
}

// Entering a city cancels every id; a file read per id made a large file block the entry for seconds.
TEST(NotificationsDesktopTest, EnteringACityReadsTheFileOnceForAllItsCancels) {
    test_support::TempFolder folder("notifications");
    platform::Paths::SetPersistentDataPath(folder.Path().string());
    platform::NotificationsDesktop device;
    device.Schedule(Notice(201, "Deliveries have arrived in Game 1!"));
    // 555 is not among the ids the game uses, so ClearAll must leave it while it removes 201.
    device.Schedule(Notice(555, "not the game's"));
    const platform::ScopedNotifications installed(device);
    Notifications game;
    game.ClearAll();
    EXPECT_EQ(PendingIds(device), (std::vector<int>{555}));

    std::ofstream(platform::NotificationsDesktop::FilePath(), std::ios::trunc) << "not json";
    platform::LogCapture log;
    game.ClearAll();
    // ClearAll cancels thirteen ids. If each cancel read the file itself, the unreadable text
    // would be reported thirteen times.
    EXPECT_EQ(log.Messages(platform::LogLevel::Warning).size(), 1u) << "one read, so one complaint";
    platform::Paths::SetPersistentDataPath("");
}

TEST(NotificationsDesktopTest, AFileFarLargerThanAnyScheduleIsRefusedUnreadAndReplacedByTheNext) {
    test_support::TempFolder folder("notifications");
    platform::Paths::SetPersistentDataPath(folder.Path().string());
    const std::filesystem::path path = platform::NotificationsDesktop::FilePath();
    std::ofstream(path) << "[";
    const std::uintmax_t size = platform::NotificationsDesktop::kMaxFileBytes + 1;
    // Grows the one-character file to a single byte over the limit, 1048577 against 1048576,
    // without writing a megabyte from the test.
    std::filesystem::resize_file(path, size);
    platform::NotificationsDesktop device;
    platform::LogCapture log;
    EXPECT_TRUE(device.Pending().empty());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ignoring " + path.string() +
                                                              ": too large: " + std::to_string(size) +
                                                              " bytes, at most 1048576"));

    device.Schedule(Notice(201, "Deliveries have arrived in Game 1!"));
    EXPECT_EQ(PendingIds(device), (std::vector<int>{201}));
    // A small file shows that the schedule rewrote it from scratch instead of appending to the
    // oversized content.
    EXPECT_LT(std::filesystem::file_size(path), 4096u);
    platform::Paths::SetPersistentDataPath("");
}

} // namespace
