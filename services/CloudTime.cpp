/*
 * Measures how far the device clock is from network time and adds that offset to the times it
 * hands out. Bootstrap, Reset, IsReady and Update all lead to CheckCloudTime, which lets one
 * attempt run at a time. An SNTP reply waits in m_handOff until CollectFinishedAttempt takes it on
 * the caller's thread; the HTTP fallback runs as a routine and reports directly. A success parks
 * the offset for the next Update to apply and announce, while a failure sets the earliest time of
 * the next try. Nothing is measured before Bootstrap; until then the stored offset serves.
 */
#include "services/CloudTime.h"

#include "platform/math/Random.h"
#include "platform/net/Network.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FindOrCreateSingleton.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTimeFallback.h"
#include "services/CloudTimeHandOff.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr std::int64_t kServerRetrySeconds = 2;

// The clock's constructor copies Servers and FallbackEndpoint from here, while Runner and
// SocketTimeout are read afresh for each SNTP attempt, so a change to those two also reaches a
// clock that has already booted.
struct CloudTimeSettings {
    std::vector<std::string> Servers = CloudTime::DefaultServerList();
    std::string FallbackEndpoint;
    CloudTime::AttemptRunner Runner;
    std::chrono::milliseconds SocketTimeout = CloudTime::kSocketTimeout;
};

CloudTimeSettings& Settings() {
    static CloudTimeSettings settings;
    return settings;
}

platform::DateTime DeviceUtcNow() {
    return platform::DeviceClock::Current().UtcNow();
}

void RunInBackground(std::function<void()> job, const std::shared_ptr<CloudTimeHandOff>& handOff) {
    if (const CloudTime::AttemptRunner& runner = Settings().Runner) {
        runner(std::move(job));
        return;
    }
    try {
        std::thread(std::move(job)).detach();
    } catch (const std::system_error& error) {
        // The job has been moved away by now, so handOff is passed in separately to carry this
        // rejection. Without a reply m_isCurrentlyChecking would stay set, and CheckCloudTime
        // would turn down every later measurement.
        handOff->Post(
            SntpReply{SntpVerdict::Rejected, {}, std::string("cannot start a worker: ") + error.what(), {}});
    }
}

} // namespace

std::vector<std::string> CloudTime::DefaultServerList() {
    return {"0.pool.ntp.org", "1.pool.ntp.org", "2.pool.ntp.org", "3.pool.ntp.org"};
}

void CloudTime::SetServerList(std::vector<std::string> servers) {
    Settings().Servers = std::move(servers);
    // A booted clock has shuffled its own copy and keeps server standings by position in it, so it
    // goes on with the old list.
    if (s_instance != nullptr && !s_instance->m_hasBooted) {
        s_instance->CloudTimeNTPServerList = Settings().Servers;
    }
}

void CloudTime::SetHttpFallbackEndpoint(std::string url) {
    Settings().FallbackEndpoint = std::move(url);
    if (s_instance != nullptr && !s_instance->m_hasBooted) {
        s_instance->CloudTimeHTTPFallbackEndpoint = Settings().FallbackEndpoint;
    }
}

void CloudTime::ResetSettings() {
    SetServerList(DefaultServerList());
    SetHttpFallbackEndpoint({});
    SetAttemptRunner(nullptr);
    SetSocketTimeout(kSocketTimeout);
}

void CloudTime::SetSocketTimeout(std::chrono::milliseconds timeout) {
    Settings().SocketTimeout = timeout;
}

void CloudTime::SetAttemptRunner(AttemptRunner runner) {
    Settings().Runner = std::move(runner);
}

CloudTime::CloudTime()
    : CloudTimeNTPServerList(Settings().Servers), CloudTimeHTTPFallbackEndpoint(Settings().FallbackEndpoint),
      m_handOff(std::make_shared<CloudTimeHandOff>()) {}

CloudTime& CloudTime::instance() {
    if (s_instance != nullptr) {
        return *s_instance;
    }
    CloudTime& clock = platform::FindOrCreateSingleton<CloudTime>(kObjectName);
    // Until bootstrap, the offset of the previous run is the best there is.
    clock.m_ntpTimeOffset = platform::PlayerPrefs::GetInt(kOffsetPrefsKey, 0);
    platform::DontDestroyOnLoad(clock.GetGameObject());
    s_instance = &clock;
    return clock;
}

void CloudTime::OnDestroy() {
    // Only the registered clock clears the pointer; the end of another instance must not
    // unregister it.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void CloudTime::Bootstrap() {
    instance().BootstrapOnce();
}

void CloudTime::BootstrapOnce() {
    // Shuffling comes before the standings are laid out, because m_servers is matched to the list
    // by position alone.
    Shuffle();
    m_servers.assign(CloudTimeNTPServerList.size(), ServerStanding{});
    m_failedAttempts = 0;
    m_ntpTimeOffset = platform::PlayerPrefs::GetInt(kOffsetPrefsKey, 0);
    m_systemTimeWhenBooted = BootReference();
    m_systemTimeOffset = 0;
    m_tryCount = 0;
    // The cooldown and m_hasBooted must both be set before CheckCloudTime, which returns at once
    // for a clock that has not booted or whose cooldown lies in the future.
    m_retryCooldown = SystemUnixTimestamp();
    m_hasBooted = true;
    CheckCloudTime();
}

void CloudTime::Reset() {
    CloudTime& clock = instance();
    // Settles a reply that is already waiting before the flag is cleared. Otherwise that older
    // reply would be collected later and make the time ready again without a new measurement.
    clock.CollectFinishedAttempt();
    clock.m_timeIsReady = false;
    clock.CheckCloudTime();
}

bool CloudTime::IsReady() {
    CloudTime& clock = instance();
    clock.CollectFinishedAttempt();
    if (!clock.m_timeIsReady) {
        clock.CheckCloudTime();
        // The second collection catches a reply that is there at once, as when a runner executes
        // the job inline or the server address is malformed.
        clock.CollectFinishedAttempt();
    }
    return clock.m_timeIsReady;
}

platform::DateTime CloudTime::UtcTime() {
    const platform::DateTime now = DeviceUtcNow();
    // Without an engine there is no scene for the clock; the stored offset still applies.
    if (platform::Engine::Current() == nullptr) {
        const std::int64_t stored = platform::PlayerPrefs::GetInt(kOffsetPrefsKey, 0);
        return now.AddTicks(stored * platform::DateTime::kTicksPerSecond)
            .WithKind(platform::DateTimeKind::Utc);
    }
    CloudTime& clock = instance();
    // Has to run before the offsets are read, since it brings m_systemTimeOffset up to date for
    // this frame.
    clock.UpdateSystemOffsetIfRequired();
    const std::int64_t offset = clock.m_ntpTimeOffset + clock.m_systemTimeOffset;
    return now.AddTicks(offset * platform::DateTime::kTicksPerSecond).WithKind(platform::DateTimeKind::Utc);
}

std::int64_t CloudTime::UtcTimestamp() {
    if (platform::Engine::Current() == nullptr) {
        return SystemUnixTimestamp() + platform::PlayerPrefs::GetInt(kOffsetPrefsKey, 0);
    }
    CloudTime& clock = instance();
    clock.UpdateSystemOffsetIfRequired();
    return SystemUnixTimestamp() + clock.m_ntpTimeOffset + clock.m_systemTimeOffset;
}

std::int64_t CloudTime::SystemUnixTimestamp() {
    return DeviceUtcNow().ToUnixSeconds();
}

// Device Unix time minus uptime: constant while nobody moves the device clock.
std::int64_t CloudTime::BootReference() {
    return SystemUnixTimestamp() - platform::DeviceClock::Current().UptimeMilliseconds() / 1000;
}

void CloudTime::CheckCloudTime() {
    if (!m_hasBooted) {
        return;
    }
    if (SystemUnixTimestamp() < m_retryCooldown) {
        // Remembers a call that came too early, so that Update can repeat it after the cooldown as
        // long as m_tryCount is at least 1.
        m_shouldRetry = true;
        return;
    }
    if (m_isCurrentlyChecking || m_timeIsReady) {
        return;
    }
    m_timeIsReady = false;
    m_isCurrentlyChecking = true;
    StartNextMeasurement();
}

// Walks the list from the last entry to the first, then the fallback, then around again; the count
// carries over between measurements, so a later one continues below the server used last.
void CloudTime::StartNextMeasurement() {
    const int count = static_cast<int>(CloudTimeNTPServerList.size());
    // The list is a public member and may have changed length; positions that remain keep their
    // standing and new ones start with a clean one.
    m_servers.resize(CloudTimeNTPServerList.size());
    for (;;) {
        // With four servers and m_tryCount at 0 after bootstrap, the steps give 4, 3, 2, 1 and 0:
        // list positions 3, 2, 1 and 0, then the fallback. Dropped or resting servers are passed
        // over within the same call. The loop ends at the latest at 0, which an empty list reaches
        // at once.
        --m_tryCount;
        if (m_tryCount < 0) {
            m_tryCount = count;
        }
        if (m_tryCount == 0) {
            StartFallback();
            return;
        }
        const std::size_t index = static_cast<std::size_t>(m_tryCount - 1);
        if (IsServerAvailable(index)) {
            UpdateNetworkTimeOffset(index);
            return;
        }
    }
}

void CloudTime::UpdateNetworkTimeOffset(std::size_t serverIndex) {
    m_attemptServer = serverIndex;
    m_ntpServerAddress = CloudTimeNTPServerList[serverIndex];
    m_cachedTime = DeviceUtcNow();
    const auto server = CloudTimeSntp::SplitServer(m_ntpServerAddress);
    if (!server) {
        // Posted like a reply from the network, so a malformed address goes through
        // CollectFinishedAttempt and counts as a failed attempt, and the next try moves on to
        // another server.
        m_handOff->Post(
            SntpReply{SntpVerdict::Rejected, {}, "not a HOST[:PORT] address: " + m_ntpServerAddress, {}});
        return;
    }
    const SntpAttempt attempt{server->first, server->second, CloudTimeSntp::RandomTransmitTimestamp(),
                              m_cachedTime, Settings().SocketTimeout};
    // The job captures the shared hand-off and copies of its inputs, but not this: the clock may
    // be destroyed while a worker still waits on the socket. The exchange is held by plain pointer
    // and has to outlive the job.
    platform::DatagramExchange* exchange = &platform::Network::Datagrams();
    RunInBackground(
        [handOff = m_handOff, exchange, attempt] { handOff->Post(CloudTimeSntp::Run(*exchange, attempt)); },
        m_handOff);
}

void CloudTime::StartFallback() {
    // LastResort may have finished by the time StartRoutine returns. It has then cleared
    // m_isCurrentlyChecking itself, and the test below keeps the failure from being handled twice,
    // which would advance the Fibonacci wait by two steps.
    const platform::RoutineHandle handle = StartRoutine(LastResort());
    // A routine that could not start would leave the measurement in flight for ever.
    if (m_isCurrentlyChecking && !IsRoutineRunning(handle)) {
        CheckTimeDidFail(false);
    }
}

platform::Routine CloudTime::LastResort() {
    if (CloudTimeHTTPFallbackEndpoint.empty()) {
        platform::Log::Info("[CloudTime] Last resort URL is empty.");
        CheckTimeDidFail(false);
        co_return;
    }
    platform::HttpGetOptions options;
    options.Url = CloudTimeHTTPFallbackEndpoint;
    options.MaxBodyBytes = CloudTimeFallback::kMaxBodyBytes;
    options.Timeout = kFallbackTimeout;
    options.Security = platform::HttpSecurity::HttpsOrLoopbackHttp;
    if (platform::Status allowed = platform::CheckHttpUrl(options.Url, options.Security); !allowed) {
        platform::Log::Warning("[CloudTime] Last resort URL refused: " + allowed.Message());
        CheckTimeDidFail(false);
        co_return;
    }
    // Taken right before the request, because CheckTimeDidSucceed measures the offset against this
    // moment.
    m_cachedTime = DeviceUtcNow();
    std::unique_ptr<platform::HttpRequest> request = platform::Network::Http().Get(options);
    co_await platform::Until{[&request] {
        return request->Poll();
    }};
    std::optional<platform::DateTime> networkTime;
    if (!request->IsNetworkError() && !request->IsHttpError()) {
        networkTime = CloudTimeFallback::ParseBody(request->Body());
    }
    if (!networkTime) {
        platform::Log::Warning("[CloudTime] Last resort failed, the player is probably offline.");
        platform::Log::Info("[CloudTime] Last resort: " + (request->Error().empty()
                                                               ? std::string("the body is not a Unix time")
                                                               : request->Error()));
        CheckTimeDidFail();
        co_return;
    }
    CheckTimeDidSucceed(*networkTime);
}

void CloudTime::CollectFinishedAttempt() {
    // Takes the reply before looking at the flag, so one that arrives while no attempt is open is
    // discarded and cannot pass for the answer to a later attempt.
    std::optional<SntpReply> reply = m_handOff->Take();
    if (!reply || !m_isCurrentlyChecking) {
        return;
    }
    if (reply->Verdict == SntpVerdict::KissOfDeath) {
        reply->Problem += HandleKiss(reply->KissCode);
    }
    if (!reply->IsAccepted()) {
        platform::Log::Warning("[CloudTime] NtpImpl() failed: " + reply->Problem);
        CheckTimeDidFail();
        return;
    }
    // An accepted reply ends a series of kisses, so the next rest starts at 16 s again. The bounds
    // test covers a list that has shrunk since the attempt began.
    if (m_attemptServer < m_servers.size()) {
        m_servers[m_attemptServer].NextRest = kFirstKissRestSeconds;
    }
    CheckTimeDidSucceed(reply->NetworkTime);
}

// DENY and RSTR say we may not use the server at all; every other code, RATE above all, only asks us to
// come back less often, so the server rests and is asked again afterwards.
std::string CloudTime::HandleKiss(const std::string& code) {
    if (m_attemptServer >= m_servers.size()) {
        return {};
    }
    ServerStanding& server = m_servers[m_attemptServer];
    if (code == "DENY" || code == "RSTR") {
        server.Dropped = true;
        return "; not asking " + m_ntpServerAddress + " again this run";
    }
    // Kisses in a row give rests of 16, 32, 64, 128 and 256 s, and 256 s from then on.
    const std::int64_t rest = server.NextRest;
    server.RestUntil = SystemUnixTimestamp() + rest;
    server.NextRest = std::min(rest * 2, kMaxKissRestSeconds);
    return "; asking " + m_ntpServerAddress + " again in " + std::to_string(rest) + " s at the earliest";
}

bool CloudTime::IsServerAvailable(std::size_t index) const {
    if (index >= m_servers.size()) {
        return true;
    }
    return !m_servers[index].Dropped && SystemUnixTimestamp() >= m_servers[index].RestUntil;
}

bool CloudTime::IsServerDropped(std::size_t index) const {
    return index < m_servers.size() && m_servers[index].Dropped;
}

std::string CloudTime::CurrentSource() const {
    // An empty fallback asks nobody: the server before it was the last one asked.
    if (m_tryCount == 0 && !CloudTimeHTTPFallbackEndpoint.empty()) {
        return CloudTimeHTTPFallbackEndpoint;
    }
    return m_ntpServerAddress;
}

std::int64_t CloudTime::SecondsUntilRetry() const {
    if (m_isCurrentlyChecking) {
        return 0;
    }
    return std::max<std::int64_t>(0, m_retryCooldown - SystemUnixTimestamp());
}

void CloudTime::CheckTimeDidSucceed(platform::DateTime networkTime) {
    // The division cuts towards zero: network time 2.9 s ahead gives 2, and 0.9 s gives 0. The
    // range test below comes before the offset is narrowed to int.
    const std::int64_t offset = networkTime.TicksSince(m_cachedTime) / platform::DateTime::kTicksPerSecond;
    if (std::llabs(offset) > CloudTimeSntp::kMaxOffsetSeconds) {
        platform::Log::Warning("[CloudTime] measured offset out of range: " + std::to_string(offset));
        CheckTimeDidFail();
        return;
    }
    m_isCurrentlyChecking = false;
    m_timeIsReady = true;
    // Only parked here. Until the next Update applies it, UtcTime still uses the previous offset,
    // even though IsReady is already true.
    m_ntpTimeOffsetThreaded = static_cast<int>(offset);
    m_failedAttempts = 0;
    m_fibonacciCooldownOne = 1;
    m_fibonacciCooldownTwo = 1;
}

void CloudTime::CheckTimeDidFail(bool askedSomebody) {
    const std::int64_t now = SystemUnixTimestamp();
    // m_tryCount still names the source just tried. Above 0 it was a server, and a failure at
    // second 100 allows the next try from 102; 0 was the fallback, which closes the round and
    // brings the longer wait.
    if (m_tryCount != 0) {
        m_retryCooldown = now + kServerRetrySeconds;
    } else {
        // Starting from 1 and 1, failed rounds wait 2, 3, 5, 8, 13, 21, 34 and 55 s. The next sum
        // is 89, so the wait is 60 s from there on, until a success sets both terms back to 1.
        const std::int64_t wait = m_fibonacciCooldownOne + m_fibonacciCooldownTwo;
        m_retryCooldown = now + std::min(wait, kMaxBackOffSeconds);
        // Past the cap the terms stay put: they would only grow towards an overflow.
        if (wait < kMaxBackOffSeconds) {
            m_fibonacciCooldownOne = std::exchange(m_fibonacciCooldownTwo, wait);
        }
    }
    if (askedSomebody) {
        ++m_failedAttempts;
    }
    m_timeIsReady = false;
    m_isCurrentlyChecking = false;
    m_shouldRetry = true;
}

void CloudTime::Update() {
    CollectFinishedAttempt();
    if (m_ntpTimeOffsetThreaded) {
        SetNewNTPTime(*std::exchange(m_ntpTimeOffsetThreaded, std::nullopt));
        m_shouldPostNotification = true;
    }
    if (m_shouldPostNotification) {
        // Cleared before the handlers run. The offset is already in place, so a handler that calls
        // UtcTime gets the corrected time.
        m_shouldPostNotification = false;
        CloudTimeHasUpdatedDelegate.Raise();
    }
    if (m_shouldRetry && m_retryCooldown < SystemUnixTimestamp()) {
        m_shouldRetry = false;
        platform::Log::Info("Should retry tryCount " + std::to_string(m_tryCount));
        // At 0 the round has ended with the fallback, and Update does not open another: the next
        // IsReady or Reset call after the cooldown does.
        if (m_tryCount >= 1) {
            CheckCloudTime();
        }
    }
}

void CloudTime::SetNewNTPTime(int newNTPOffset) {
    platform::Log::Info("[CloudTime] new time offset: " + std::to_string(newNTPOffset));
    // The new offset takes effect in memory first, so a failed save costs only the value for the
    // next run.
    m_ntpTimeOffset = newNTPOffset;
    m_systemTimeOffset = 0;
    m_systemTimeWhenBooted = BootReference();
    platform::PlayerPrefs::SetInt(kOffsetPrefsKey, newNTPOffset);
    if (platform::Status saved = platform::PlayerPrefs::Save(); !saved) {
        platform::Log::Error("[CloudTime] cannot save the time offset: " + saved.Message());
    }
}

void CloudTime::UpdateSystemOffsetIfRequired() {
    const int frame = platform::Time::FrameCount();
    // The device clock is compared once per frame; further calls in the same frame reuse the
    // compensation.
    if (frame == m_lastDeviceCheckFrame) {
        return;
    }
    m_lastDeviceCheckFrame = frame;
    if (m_systemTimeWhenBooted == 0) {
        m_systemTimeWhenBooted = BootReference();
    }
    // Example: device time 1,000,000 at uptime 400 s gives the reference 999,600. Moving the clock
    // 3,600 s ahead makes it 1,003,200, so the drift is -3,600, and adding that to the device time
    // cancels the change.
    const std::int64_t drift = m_systemTimeWhenBooted - BootReference();
    if (std::llabs(drift) > kDeviceClockTolerance) {
        platform::Log::Error("filthy cheater!");
        m_systemTimeOffset = drift;
        return;
    }
    // Back within the tolerance: the device clock was set right again.
    m_systemTimeOffset = 0;
}

void CloudTime::Shuffle() {
    for (std::size_t i = CloudTimeNTPServerList.size(); i > 1; --i) {
        // Fisher-Yates from the back: the entry at i - 1 changes places with one at 0 to i - 1,
        // which relies on Range leaving out its upper bound.
        const int j = platform::Random::Range(0, static_cast<int>(i));
        std::swap(CloudTimeNTPServerList[i - 1], CloudTimeNTPServerList[static_cast<std::size_t>(j)]);
    }
}
