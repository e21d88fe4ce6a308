/*
 * Supplies wall time, local offset and uptime, either from the operating system or from values set
 * by hand. Callers go through Current(), which reads one atomic pointer; while that is null they
 * get the system clock, built on first use. LocalNow is composed from the two virtual reads, so it
 * works the same for either kind of clock.
 */
#include "platform/scene/DeviceClock.h"

#include <cmath>
#include <ctime>

namespace platform {

namespace {

SystemDeviceClock& SystemClock() {
    static SystemDeviceClock clock;
    return clock;
}

std::atomic<DeviceClock*>& CurrentClock() {
    static std::atomic<DeviceClock*> current{nullptr};
    return current;
}

std::int64_t TicksOf(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * DateTime::kTicksPerSecond + time.tv_nsec / 100;
}

// 2024-01-01 00:00:00 UTC.
constexpr std::int64_t kDefaultManualUnixSeconds = 1'704'067'200;

} // namespace

DateTime DeviceClock::LocalNow() const {
    // Uses this clock's own offset. ToLocalTime would take the offset of the current clock, which
    // may be a different one.
    return UtcNow()
        .AddTicks(LocalUtcOffsetSeconds() * DateTime::kTicksPerSecond)
        .WithKind(DateTimeKind::Local);
}

DeviceClock& DeviceClock::Current() {
    // Pairs with the release store in SetCurrent, so a thread that sees a newly installed clock
    // also sees it fully constructed.
    DeviceClock* clock = CurrentClock().load(std::memory_order_acquire);
    return clock != nullptr ? *clock : SystemClock();
}

void DeviceClock::SetCurrent(DeviceClock* clock) {
    CurrentClock().store(clock, std::memory_order_release);
}

DateTime SystemDeviceClock::UtcNow() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTime(DateTime::kUnixEpochTicks + TicksOf(now), DateTimeKind::Utc);
}

std::int64_t SystemDeviceClock::LocalUtcOffsetSeconds() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    return local.tm_gmtoff;
}

std::int64_t SystemDeviceClock::UptimeMilliseconds() const {
    // Boot time keeps counting while the device sleeps, like a phone's uptime.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

ManualDeviceClock::ManualDeviceClock()
    : ManualDeviceClock(DateTime::FromUnixSeconds(kDefaultManualUnixSeconds)) {}

ManualDeviceClock::ManualDeviceClock(DateTime utcNow, std::int64_t localOffsetSeconds,
                                     std::int64_t uptimeMilliseconds)
    : m_utcTicks(utcNow.Ticks()), m_localOffsetSeconds(localOffsetSeconds),
      m_uptimeMilliseconds(uptimeMilliseconds) {}

DateTime ManualDeviceClock::UtcNow() const {
    return DateTime(m_utcTicks.load(), DateTimeKind::Utc);
}

std::int64_t ManualDeviceClock::LocalUtcOffsetSeconds() const {
    return m_localOffsetSeconds.load();
}

std::int64_t ManualDeviceClock::UptimeMilliseconds() const {
    return m_uptimeMilliseconds.load();
}

void ManualDeviceClock::SetUtcNow(DateTime utcNow) {
    m_utcTicks.store(utcNow.Ticks());
}

void ManualDeviceClock::AdvanceUtcSeconds(double seconds) {
    // The read and the write are separate atomic steps, so only one thread at a time may move the
    // clock.
    SetUtcNow(UtcNow().AddSeconds(seconds));
}

void ManualDeviceClock::SetLocalUtcOffsetSeconds(std::int64_t seconds) {
    m_localOffsetSeconds.store(seconds);
}

void ManualDeviceClock::SetUptimeMilliseconds(std::int64_t milliseconds) {
    m_uptimeMilliseconds.store(milliseconds);
}

void ManualDeviceClock::AdvanceMilliseconds(std::int64_t milliseconds) {
    // AddTicks saturates at the ends of the date range, while the uptime below is a plain sum. A
    // negative amount moves both back.
    SetUtcNow(UtcNow().AddTicks(milliseconds * DateTime::kTicksPerMillisecond));
    m_uptimeMilliseconds.fetch_add(milliseconds);
}

void ManualDeviceClock::AdvanceSeconds(double seconds) {
    // Rounded once to whole milliseconds so that wall clock and uptime move by the same amount:
    // 0.0166 s becomes 17 ms.
    AdvanceMilliseconds(static_cast<std::int64_t>(std::llround(seconds * 1000.0)));
}

// Saves the raw pointer rather than the result of Current(), so null is put back as null. Nested
// scopes must end in reverse order.
ScopedDeviceClock::ScopedDeviceClock(DeviceClock& clock) : m_previous(CurrentClock().load()) {
    DeviceClock::SetCurrent(&clock);
}

ScopedDeviceClock::~ScopedDeviceClock() {
    DeviceClock::SetCurrent(m_previous);
}

} // namespace platform
