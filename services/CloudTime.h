#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/Event.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CloudTimeHandOff;

// The trusted UTC clock: the device's UTC time corrected by the measured offset to network time, and by
// any change of the device clock made while the game runs. The offset is measured over SNTP with the time
// servers (tried from the last of the shuffled list to the first), then an HTTPS endpoint, then around
// again; each SNTP attempt runs on a worker thread and hands its result to the main thread. The last
// offset is kept in the preferences for the next run. The clock lives on its own object, created on first
// use and kept across scene loads.
class CloudTime : public platform::Component {
public:
    // Runs a blocking job off the main thread; the default starts a detached thread per job.
    using AttemptRunner = std::function<void(std::function<void()> job)>;

    static constexpr std::string_view kOffsetPrefsKey = "ntpTimeOffset";
    static constexpr std::string_view kObjectName = "CloudTime";
    static constexpr std::chrono::milliseconds kSocketTimeout{6000};
    static constexpr std::chrono::milliseconds kFallbackTimeout{15000};
    // A device-clock change of more than this many seconds is compensated.
    static constexpr std::int64_t kDeviceClockTolerance = 2;
    // The Fibonacci wait after a failed round stops growing here, so a network that comes back late is
    // still found within about a minute.
    static constexpr std::int64_t kMaxBackOffSeconds = 60;
    // A server that asks us to slow down (any kiss code but DENY and RSTR) rests this long, doubled for
    // each further kiss up to the maximum, then is asked again.
    static constexpr std::int64_t kFirstKissRestSeconds = 16;
    static constexpr std::int64_t kMaxKissRestSeconds = 256;

    // Raised on the main thread once per applied offset.
    static inline platform::Event<> CloudTimeHasUpdatedDelegate;

    // "0.pool.ntp.org" to "3.pool.ntp.org".
    static std::vector<std::string> DefaultServerList();
    // The servers ("host" or "host:port") and the fallback URL that clocks created from now on start with;
    // a clock that has not booted yet takes them too. An empty fallback means none.
    static void SetServerList(std::vector<std::string> servers);
    static void SetHttpFallbackEndpoint(std::string url);
    // How long an SNTP attempt waits each way; tests against a lying server shorten the wait.
    static void SetSocketTimeout(std::chrono::milliseconds timeout);
    // Back to the default servers, no fallback, worker threads and the default socket time-out.
    static void ResetSettings();
    // Tests run attempts inline or queue them; null restores the worker threads.
    static void SetAttemptRunner(AttemptRunner runner);

    // The clock, created on first use.
    static CloudTime& instance();
    // First start: shuffles the servers, loads the stored offset, takes the reference, starts measuring.
    static void Bootstrap();
    // Marks the time as not ready and starts a new measurement (once the retry time allows).
    static void Reset();
    // True once a measurement succeeded; when false, also tries to start the next one.
    static bool IsReady();
    // Device UTC now plus the offsets, kind UTC. Never fails.
    static platform::DateTime UtcTime();
    // Device Unix seconds plus the offsets.
    static std::int64_t UtcTimestamp();

    CloudTime();

    int NtpTimeOffset() const { return m_ntpTimeOffset; }
    std::int64_t SystemTimeOffset() const { return m_systemTimeOffset; }
    bool HasBooted() const { return m_hasBooted; }
    bool IsCurrentlyChecking() const { return m_isCurrentlyChecking; }
    bool ShouldRetry() const { return m_shouldRetry; }
    int TryCount() const { return m_tryCount; }
    std::int64_t RetryCooldown() const { return m_retryCooldown; }
    // Host of the current or last SNTP attempt.
    const std::string& NtpServerAddress() const { return m_ntpServerAddress; }
    // What the current or last attempt asks or asked: an SNTP server or the fallback URL; empty before the
    // first attempt.
    std::string CurrentSource() const;
    // Attempts that failed since the last success (or bootstrap).
    int FailedAttempts() const { return m_failedAttempts; }
    // Whole seconds until the next attempt may start; 0 when it may now or one is in flight.
    std::int64_t SecondsUntilRetry() const;
    // Servers that sent DENY or RSTR: not asked again this run.
    bool IsServerDropped(std::size_t index) const;
    // Applies a measured offset: logs it, stores and flushes it, re-takes the reference and drops the
    // device-clock compensation (the new offset was measured against the device clock as it is now).
    void SetNewNTPTime(int newNTPOffset);

    std::vector<std::string> CloudTimeNTPServerList;
    std::string CloudTimeHTTPFallbackEndpoint;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    static inline CloudTime* s_instance = nullptr;

    static std::int64_t SystemUnixTimestamp();
    static std::int64_t BootReference();

    void BootstrapOnce();
    void CheckCloudTime();
    void StartNextMeasurement();
    void UpdateNetworkTimeOffset(std::size_t serverIndex);
    void StartFallback();
    platform::Routine LastResort();
    void CollectFinishedAttempt();
    // What a kiss-o'-death means for the server just asked, as a note for the log line.
    std::string HandleKiss(const std::string& code);
    bool IsServerAvailable(std::size_t index) const;
    void CheckTimeDidSucceed(platform::DateTime networkTime);
    // A fallback that asks nobody (none set, or refused) ends the round without counting as an attempt.
    void CheckTimeDidFail(bool askedSomebody = true);
    void UpdateSystemOffsetIfRequired();
    void Shuffle();

    int m_ntpTimeOffset = 0;
    std::int64_t m_systemTimeOffset = 0;
    std::int64_t m_systemTimeWhenBooted = 0;
    platform::DateTime m_cachedTime;
    bool m_shouldPostNotification = false;
    int m_tryCount = 0;
    bool m_timeIsReady = false;
    bool m_shouldRetry = false;
    std::optional<int> m_ntpTimeOffsetThreaded;
    std::string m_ntpServerAddress;
    bool m_hasBooted = false;
    bool m_isCurrentlyChecking = false;
    int m_lastDeviceCheckFrame = -1;
    std::int64_t m_retryCooldown = 0;
    std::int64_t m_fibonacciCooldownOne = 1;
    std::int64_t m_fibonacciCooldownTwo = 1;
    // What the kiss-o'-death replies of one server, by list position, told us.
    struct ServerStanding {
        bool Dropped = false;
        std::int64_t RestUntil = 0;
        std::int64_t NextRest = kFirstKissRestSeconds;
    };
    std::vector<ServerStanding> m_servers;
    int m_failedAttempts = 0;
    std::size_t m_attemptServer = 0;
    std::shared_ptr<CloudTimeHandOff> m_handOff;
};
