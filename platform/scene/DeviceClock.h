#pragma once

#include "platform/scene/DateTime.h"

#include <atomic>
#include <cstdint>

namespace platform {

// The device's wall clock (which the player may change) and its uptime (which only moves forward).
// Game code reads it through DeviceClock::Current(); tests install a ManualDeviceClock.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    virtual DateTime UtcNow() const = 0;
    // Local time minus UTC, in seconds.
    virtual std::int64_t LocalUtcOffsetSeconds() const = 0;
    // Milliseconds since the device booted; monotonic.
    virtual std::int64_t UptimeMilliseconds() const = 0;

    // UtcNow() shifted by the local offset, kind Local.
    DateTime LocalNow() const;

    // The process-wide clock. Safe to call from any thread.
    static DeviceClock& Current();
    // nullptr restores the system clock. The caller keeps ownership and must outlive its installation.
    static void SetCurrent(DeviceClock* clock);
};

class SystemDeviceClock final : public DeviceClock {
public:
    DateTime UtcNow() const override;
    std::int64_t LocalUtcOffsetSeconds() const override;
    std::int64_t UptimeMilliseconds() const override;
};

// A clock that moves only when told to. Readable from other threads while the test thread steers it.
class ManualDeviceClock final : public DeviceClock {
public:
    // Defaults: 2024-01-01 00:00:00 UTC, offset 0, uptime 0.
    ManualDeviceClock();
    explicit ManualDeviceClock(DateTime utcNow, std::int64_t localOffsetSeconds = 0,
                               std::int64_t uptimeMilliseconds = 0);

    DateTime UtcNow() const override;
    std::int64_t LocalUtcOffsetSeconds() const override;
    std::int64_t UptimeMilliseconds() const override;

    // Moves the wall clock only, like a player changing the device time.
    void SetUtcNow(DateTime utcNow);
    void AdvanceUtcSeconds(double seconds);
    void SetLocalUtcOffsetSeconds(std::int64_t seconds);
    void SetUptimeMilliseconds(std::int64_t milliseconds);
    // Real time passing: wall clock and uptime move together.
    void AdvanceMilliseconds(std::int64_t milliseconds);
    void AdvanceSeconds(double seconds);

private:
    std::atomic<std::int64_t> m_utcTicks;
    std::atomic<std::int64_t> m_localOffsetSeconds;
    std::atomic<std::int64_t> m_uptimeMilliseconds;
};

// Installs a clock for the lifetime of the scope and restores the previous one after.
class ScopedDeviceClock {
public:
    explicit ScopedDeviceClock(DeviceClock& clock);
    ~ScopedDeviceClock();
    ScopedDeviceClock(const ScopedDeviceClock&) = delete;
    ScopedDeviceClock& operator=(const ScopedDeviceClock&) = delete;

private:
    DeviceClock* m_previous;
};

} // namespace platform
