#include "platform/device/NotificationsDesktop.h"

#include "platform/scene/Log.h"
#include "platform/storage/Paths.h"
#include "support/TempFolder.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

platform::LocalNotification Notice(int id, std::string message) {
    platform::LocalNotification notification;
    notification.Id = id;
    notification.DelayMilliseconds = 86700000;
    notification.Message = std::move(message);
    return notification;
}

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
    device.Schedule(Notice(201, "replaced"));
    EXPECT_TRUE(log.Contains("notification 201 in 86700000 ms: Deliveries have arrived in Game 1!"));
    EXPECT_EQ(PendingIds(device), (std::vector<int>{202, 201}));
    EXPECT_EQ(device.Pending().back().Message, "replaced");

    device.Cancel(202);
    device.Cancel(999);
    EXPECT_EQ(PendingIds(device), (std::vector<int>{201}));
    EXPECT_EQ(platform::NotificationsDesktop().Pending().size(), 1u) << "read back from the file";

    std::ofstream(platform::NotificationsDesktop::FilePath()) << "not json";
    EXPECT_TRUE(device.Pending().empty());
    EXPECT_TRUE(log.ContainsPrefix("ignoring "));
    platform::Paths::SetPersistentDataPath("");
}

} // namespace
