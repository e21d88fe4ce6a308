/*
 * Covers the clock that tests drive by hand, the one that reads the device, and the switch that
 * selects the current one. The manual clock keeps wall time, local offset and uptime apart, so
 * each can be moved alone. ScopedDeviceClock installs a clock and puts back the previous one when
 * it leaves scope, which makes nesting possible.
 */
#include "platform/scene/DeviceClock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DeviceClockTest, ManualClockMovesOnlyWhenTold) {
    // Starts at Unix second 1,000, one hour ahead of UTC, with 5,000 ms of uptime.
    ManualDeviceClock clock(DateTime::FromUnixSeconds(1'000), 3600, 5'000);
    // Local-to-UTC conversions read the current clock's offset.
    ScopedDeviceClock scoped(clock);
    EXPECT_EQ(clock.UtcNow().ToUnixSeconds(), 1'000);
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.LocalNow().Kind(), DateTimeKind::Local);
    EXPECT_DOUBLE_EQ(clock.LocalNow().SecondsSince(clock.UtcNow()), 3600.0);
    EXPECT_EQ(clock.LocalNow().ToUnixSeconds(), 1'000);

    // Moves both readings: 1,000 s becomes 1,002,500 ms of Unix time, and uptime goes from 5,000
    // to 7,500 ms.
    clock.AdvanceSeconds(2.5);
    EXPECT_EQ(clock.UtcNow().ToUnixMilliseconds(), 1'002'500);
    EXPECT_EQ(clock.UptimeMilliseconds(), 7'500);

    // A device-time change moves the wall clock, never the uptime.
    clock.AdvanceUtcSeconds(-86'400);
    EXPECT_EQ(clock.UtcNow().ToUnixMilliseconds(), 1'002'500 - 86'400'000);
    EXPECT_EQ(clock.UptimeMilliseconds(), 7'500);

    clock.SetUtcNow(DateTime::FromUnixSeconds(50));
    clock.SetUptimeMilliseconds(1);
    clock.SetLocalUtcOffsetSeconds(-1800);
    EXPECT_EQ(clock.UtcNow().ToUnixSeconds(), 50);
    EXPECT_EQ(clock.UptimeMilliseconds(), 1);
    // Second 50 of 1970 less half an hour is 23:30:50 on the day before.
    EXPECT_EQ(clock.LocalNow().Minute(), 30);
}

TEST(DeviceClockTest, CurrentClockInstallsAndRestores) {
    DeviceClock& system = DeviceClock::Current();
    EXPECT_NE(dynamic_cast<SystemDeviceClock*>(&system), nullptr);

    ManualDeviceClock outer;
    ManualDeviceClock inner;
    {
        ScopedDeviceClock first(outer);
        EXPECT_EQ(&DeviceClock::Current(), &outer);
        {
            ScopedDeviceClock second(inner);
            EXPECT_EQ(&DeviceClock::Current(), &inner);
        }
        EXPECT_EQ(&DeviceClock::Current(), &outer);
    }
    EXPECT_EQ(&DeviceClock::Current(), &system);

    DeviceClock::SetCurrent(&inner);
    EXPECT_EQ(&DeviceClock::Current(), &inner);
    // Null selects the system clock again. It also keeps the global from pointing at a local clock
    // after the test ends.
    DeviceClock::SetCurrent(nullptr);
    EXPECT_EQ(&DeviceClock::Current(), &system);
}

TEST(DeviceClockTest, SystemClockReadsPlausibleValues) {
    SystemDeviceClock clock;
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_GE(clock.UtcNow().Year(), 2024);
    const std::int64_t first = clock.UptimeMilliseconds();
    EXPECT_GT(first, 0);
    EXPECT_GE(clock.UptimeMilliseconds(), first);
    // Local offsets reach at most 14 hours from UTC.
    EXPECT_LE(std::abs(clock.LocalUtcOffsetSeconds()), 14 * 3600);
}

} // namespace
} // namespace platform
