/*
 * Drives the trusted clock through whole measurements with scripted servers, HTTP answers and a
 * hand-moved clock, so that retries and back-off take no real time. Bootstrap, Reset, a poll of
 * IsReady or a frame starts an attempt, FinishAttempts lets its worker end, and the next Frame
 * acts on the outcome. The helpers in CloudTimeTest bundle these steps for a success, for a
 * failure and for a full run down the server list. CloudTimeLastResortTest cuts the list to one
 * failing server, so its tests get to the HTTP fallback after a single failure.
 */
#include "CloudTimeFixture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>

namespace {

using platform::DateTime;

class CloudTimeTest : public CloudTimeFixture {
protected:
    // Ticks between the trusted time and the servers' time.
    std::int64_t ErrorTicks() { return CloudTime::UtcTime().Ticks() - NetworkNow().Ticks(); }

    // A whole measurement against answering servers, applied by the next frame.
    void MeasureAndApply() {
        FinishAttempts();
        Frame();
    }

    // From a failed attempt to the next one started by the per-frame retry.
    void FailAndRetry() {
        FinishAttempts();
        Frame();
        // Three seconds are more than the two-second retry time, so the Frame below starts the
        // next server, or the fallback when the list is used up.
        m_clock.AdvanceSeconds(3);
        Frame();
    }

    // Failed attempts and their retries until the fallback has failed too.
    void Round() {
        // TryCount returns to 0 once the fallback has had its turn. The body runs before the test
        // because callers enter with an attempt already in flight.
        do {
            FailAndRetry();
        } while (Clock().TryCount() != 0);
    }

    // Real time passes until the back-off is over (if it is not yet).
    void AwaitRetry() {
        const std::int64_t left = Clock().RetryCooldown() - m_clock.UtcNow().ToUnixSeconds();
        // A back-off that has already run out gives a negative number, held at 0 so that the clock
        // is not turned back.
        m_clock.AdvanceSeconds(static_cast<double>(std::max<std::int64_t>(left, 0)));
    }

    // The next round, started as the connect panel does, by polling once the back-off is over.
    void NextRound() {
        m_asked.clear();
        AwaitRetry();
        // This poll is more than a check: it starts the attempt that Round then fails.
        EXPECT_FALSE(CloudTime::IsReady());
        Round();
    }
};

TEST_F(CloudTimeTest, BeforeBootstrapNothingIsMeasuredAndTheStoredOffsetApplies) {
    platform::PlayerPrefs::SetInt(CloudTime::kOffsetPrefsKey, 120);
    EXPECT_FALSE(CloudTime::IsReady());
    CloudTime::Reset();
    EXPECT_EQ(PendingAttempts(), 0);
    EXPECT_EQ(CloudTime::UtcTime().Ticks(), m_clock.UtcNow().AddSeconds(120).Ticks());

    CloudTime::Bootstrap();
    EXPECT_EQ(PendingAttempts(), 1);
    EXPECT_FALSE(CloudTime::IsReady());
    EXPECT_EQ(CloudTime::UtcTime().Ticks(), m_clock.UtcNow().AddSeconds(120).Ticks())
        << "the previous run's offset holds until a measurement succeeds";
    EXPECT_EQ(CloudTime::UtcTimestamp(), m_clock.UtcNow().ToUnixSeconds() + 120);
}

TEST_F(CloudTimeTest, ServersAreTriedFromTheLastShuffledEntryToTheFirstThenTheFallbackThenAroundAgain) {
    SetAllServers(Server::Offline);
    CloudTime::Bootstrap();
    const std::vector<std::string> shuffled = Clock().CloudTimeNTPServerList;
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(),
                                    std::vector<std::string>{"a", "b", "c", "d"}.begin()));

    // Four passes fail the four servers. The last frame of the fourth also tries the fallback,
    // which has no address here and fails on the spot.
    for (int i = 0; i < 4; ++i) {
        FailAndRetry();
    }
    EXPECT_EQ(m_asked, (std::vector<std::string>{shuffled[3], shuffled[2], shuffled[1], shuffled[0]}));
    EXPECT_TRUE(m_log.Contains("[CloudTime] NtpImpl() failed: receive timed out after 6000 ms"));
    EXPECT_TRUE(m_log.Contains("[CloudTime] Last resort URL is empty."));
    EXPECT_EQ(Clock().TryCount(), 0);
    EXPECT_EQ(PendingAttempts(), 0);

    m_clock.AdvanceSeconds(3);
    // The back-off is over and the frame notices it, yet only the poll further down starts a new
    // cycle, which begins again at the end of the list.
    Frame();
    EXPECT_TRUE(m_log.Contains("Should retry tryCount 0"));
    EXPECT_EQ(PendingAttempts(), 0) << "after the fallback nothing restarts by itself";

    EXPECT_FALSE(CloudTime::IsReady());
    EXPECT_EQ(PendingAttempts(), 1);
    EXPECT_EQ(Clock().NtpServerAddress(), shuffled[3]);
}

TEST_F(CloudTimeTest, AFailedServerIsFollowedByTheNextOnceTheWholeSecondRetryTimeHasPassed) {
    SetAllServers(Server::Offline);
    CloudTime::Bootstrap();
    FinishAttempts();
    Frame();
    const std::int64_t failedAt = m_clock.UtcNow().ToUnixSeconds();
    EXPECT_EQ(Clock().RetryCooldown(), failedAt + 2);

    // Frames at 1.5 s and 2.4 s after the failure start nothing; the one at 2.5 s does.
    m_clock.AdvanceSeconds(1.5);
    Frame();
    m_clock.AdvanceSeconds(0.9);
    Frame();
    EXPECT_EQ(PendingAttempts(), 0) << "the per-frame retry waits until the retry second has passed";
    m_clock.AdvanceSeconds(0.1);
    Frame();
    EXPECT_EQ(PendingAttempts(), 1);

    FinishAttempts();
    Frame();
    const std::int64_t secondFailure = m_clock.UtcNow().ToUnixSeconds();
    // Exactly on the retry second a poll already starts the attempt, while the frame path needs
    // that second to have passed.
    m_clock.SetUtcNow(DateTime::FromUnixSeconds(secondFailure + 2));
    EXPECT_FALSE(CloudTime::IsReady());
    EXPECT_EQ(PendingAttempts(), 1) << "polling IsReady starts it as soon as the retry second is reached";
}

TEST_F(CloudTimeTest, FallbackFailuresBackOffByFibonacciUntilASuccessResetsIt) {
    CloudTime::SetServerList({"a"});
    SetAllServers(Server::Offline);
    CloudTime::Bootstrap();
    std::vector<std::int64_t> waits;
    for (int cycle = 0; cycle < 10; ++cycle) {
        // One pass fails the single server and, three seconds later, the fallback without an
        // address, so the wait read below is the fallback's.
        FailAndRetry();
        ASSERT_EQ(Clock().TryCount(), 0);
        waits.push_back(Clock().RetryCooldown() - m_clock.UtcNow().ToUnixSeconds());
        m_clock.SetUtcNow(DateTime::FromUnixSeconds(Clock().RetryCooldown()));
        EXPECT_FALSE(CloudTime::IsReady());
    }
    // From the third on, each wait is the sum of the two before it, up to 55; the next would be 89
    // and is cut to 60.
    EXPECT_EQ(waits, (std::vector<std::int64_t>{2, 3, 5, 8, 13, 21, 34, 55, 60, 60}))
        << "capped at a minute, so a network that comes back late is found soon";
    EXPECT_EQ(Clock().FailedAttempts(), 10) << "the server, ten times; the missing fallback asks nobody";

    // The last poll in the loop left an attempt in flight, so the server can answer that one
    // without a new start.
    SetAllServers(Server::Answers);
    MeasureAndApply();
    EXPECT_TRUE(CloudTime::IsReady());
    EXPECT_EQ(Clock().FailedAttempts(), 0);
    CloudTime::Reset();
    EXPECT_EQ(Clock().TryCount(), 0) << "after the first server the next measurement is the fallback";
    // Back to the first wait of 2 s, where a series that was not reset would have stayed at 60.
    EXPECT_EQ(Clock().RetryCooldown() - m_clock.UtcNow().ToUnixSeconds(), 2);
}

TEST_F(CloudTimeTest, ResetDuringAFlightStartsNothingAndTheFlightDecides) {
    CloudTime::Bootstrap();
    const std::vector<std::string> shuffled = Clock().CloudTimeNTPServerList;
    // With a worker already out, Reset neither starts a second one nor moves on in the list.
    CloudTime::Reset();
    EXPECT_FALSE(CloudTime::IsReady());
    EXPECT_EQ(PendingAttempts(), 1);
    EXPECT_TRUE(Clock().IsCurrentlyChecking());

    FinishAttempts();
    EXPECT_TRUE(CloudTime::IsReady());
    CloudTime::Reset();
    EXPECT_FALSE(CloudTime::IsReady());
    EXPECT_EQ(PendingAttempts(), 1);
    EXPECT_EQ(Clock().NtpServerAddress(), shuffled[2]) << "a later measurement continues down the list";
}

TEST_F(CloudTimeTest, AMeasuredOffsetIsReadyAtOnceAppliedNextFrameAndAnnouncedOnce) {
    int updates = 0;
    const platform::EventSubscription subscription(CloudTime::CloudTimeHasUpdatedDelegate,
                                                   [&] { ++updates; });
    SetNetworkAhead(30);
    CloudTime::Bootstrap();
    Frame();
    FinishAttempts();

    // Readiness and offset part ways for one frame: IsReady turns true when the worker ends, while
    // UtcTime and the event wait for Frame.
    EXPECT_TRUE(CloudTime::IsReady());
    EXPECT_EQ(CloudTime::UtcTime().Ticks(), m_clock.UtcNow().Ticks()) << "the new offset waits for the frame";
    EXPECT_EQ(updates, 0);
    Frame();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Clock().NtpTimeOffset(), 30);
    EXPECT_EQ(CloudTime::UtcTime().Ticks(), m_clock.UtcNow().AddSeconds(30).Ticks());
    EXPECT_EQ(platform::PlayerPrefs::GetInt(CloudTime::kOffsetPrefsKey, 0), 30);
    EXPECT_TRUE(m_log.Contains("[CloudTime] new time offset: 30"));
    Frame();
    Frame();
    EXPECT_EQ(updates, 1);

    // The stored preference survives Restart, and no Bootstrap is needed for it to apply.
    Restart();
    EXPECT_EQ(CloudTime::UtcTime().Ticks(), m_clock.UtcNow().AddSeconds(30).Ticks())
        << "kept for the next run";
}

TEST_F(CloudTimeTest, AReplyThatArrivesAfterASceneChangeIsStillApplied) {
    platform::SceneManager::RegisterScene("Other", [] { platform::GameObject::Create("Scenery"); });
    int updates = 0;
    const platform::EventSubscription subscription(CloudTime::CloudTimeHasUpdatedDelegate,
                                                   [&] { ++updates; });
    SetNetworkAhead(12);
    CloudTime::Bootstrap();
    CloudTime* clock = &Clock();
    ASSERT_TRUE(platform::SceneManager::LoadScene("Other"));
    FinishAttempts();
    Frame();
    EXPECT_EQ(&Clock(), clock) << "the clock outlives scene loads";
    EXPECT_EQ(Clock().NtpTimeOffset(), 12);
    EXPECT_EQ(updates, 1);
}

TEST_F(CloudTimeTest, TheOffsetIsTruncatedTowardZero) {
    // Rounding down would turn -2.9 into -3, and rounding to the nearest would turn 2.9 into 3.
    // Since Restart keeps the stored offset, the 0.4 case also shows that a measured 0 replaces
    // the -2 before it.
    const std::pair<double, int> cases[] = {{2.9, 2}, {-2.9, -2}, {0.4, 0}, {-0.4, 0}, {3600.999, 3600}};
    for (const auto& [ahead, expected] : cases) {
        Restart();
        SetNetworkAhead(ahead);
        CloudTime::Bootstrap();
        MeasureAndApply();
        EXPECT_EQ(Clock().NtpTimeOffset(), expected) << ahead;
    }
}

TEST_F(CloudTimeTest, AReplyThatIsNotBelievedIsAFailedAttemptAndNothingIsStored) {
    const std::pair<Server, const char*> cases[] = {
        {Server::WrongOriginate,
         "[CloudTime] NtpImpl() failed: reply does not answer our request (originate timestamp differs)"},
        {Server::Offline, "[CloudTime] NtpImpl() failed: receive timed out after 6000 ms"},
    };
    for (const auto& [behaviour, line] : cases) {
        Restart();
        m_log.Clear();
        SetAllServers(behaviour);
        CloudTime::Bootstrap();
        for (int i = 0; i < 4; ++i) {
            FailAndRetry();
        }
        EXPECT_FALSE(CloudTime::IsReady());
        EXPECT_TRUE(m_log.Contains(line)) << line;
        EXPECT_FALSE(m_log.ContainsPrefix("[CloudTime] new time offset: "));
        EXPECT_FALSE(platform::PlayerPrefs::HasKey(CloudTime::kOffsetPrefsKey));
    }
}

TEST_F(CloudTimeTest, ADeniedServerIsLeftOutForTheRunARateLimitedOneRestsThenIsAskedAgain) {
    SetAllServers(Server::Offline);
    CloudTime::Bootstrap();
    const std::vector<std::string> shuffled = Clock().CloudTimeNTPServerList;
    // The order is known only after Bootstrap. Setting the behaviour now is early enough, as the
    // first server is not asked before FinishAttempts.
    SetKiss(shuffled[3], "DENY");
    SetKiss(shuffled[2], "RATE");
    Round();
    EXPECT_EQ(m_asked, (std::vector<std::string>{shuffled[3], shuffled[2], shuffled[1], shuffled[0]}));
    EXPECT_TRUE(
        m_log.Contains("[CloudTime] NtpImpl() failed: kiss-o'-death DENY from the server; not asking " +
                       shuffled[3] + " again this run"));
    EXPECT_TRUE(m_log.Contains("[CloudTime] NtpImpl() failed: kiss-o'-death RATE from the server; asking " +
                               shuffled[2] + " again in 16 s at the earliest"));
    EXPECT_TRUE(Clock().IsServerDropped(3));
    EXPECT_FALSE(Clock().IsServerDropped(2));

    // The RATE kiss came about 11 s ago: three steps of 3 s in the first round and a back-off of 2
    // s. Its rest of 16 s is not over, so only the two offline servers are asked.
    NextRound();
    EXPECT_EQ(m_asked, (std::vector<std::string>{shuffled[1], shuffled[0]})) << "the RATE server rests";

    m_clock.AdvanceSeconds(16);
    NextRound();
    EXPECT_EQ(m_asked, (std::vector<std::string>{shuffled[2], shuffled[1], shuffled[0]}));
    EXPECT_TRUE(m_log.Contains("[CloudTime] NtpImpl() failed: kiss-o'-death RATE from the server; asking " +
                               shuffled[2] + " again in 32 s at the earliest"))
        << "each further kiss doubles the rest";

    SetServer(shuffled[2], Server::Answers);
    m_clock.AdvanceSeconds(32);
    m_asked.clear();
    EXPECT_FALSE(CloudTime::IsReady());
    FinishAttempts();
    EXPECT_TRUE(CloudTime::IsReady()) << "the rested server's answer is taken";
    EXPECT_EQ(m_asked, std::vector<std::string>{shuffled[2]});
}

TEST_F(CloudTimeTest, DeviceClockChangesOfMoreThanTwoSecondsAreCompensated) {
    struct Case {
        double Jump;
        bool Logged;
        std::int64_t Compensation;
    };
    // Two seconds either way are still tolerated; three are taken back in full, so a jump of +3
    // gives a compensation of -3.
    const Case cases[] = {{2, false, 0}, {-2, false, 0}, {3, true, -3}, {-3, true, 3}, {3600, true, -3600}};
    for (const Case& c : cases) {
        Restart();
        m_log.Clear();
        CloudTime::Bootstrap();
        MeasureAndApply();
        // Moves the device's date and time only, as a player would in the settings. AdvanceSeconds
        // stands for real time passing and needs no compensation.
        m_clock.AdvanceUtcSeconds(c.Jump);
        Frame();
        // Reading the time twice more must not log or compensate the same jump again.
        CloudTime::UtcTime();
        CloudTime::UtcTime();
        EXPECT_EQ(m_log.Count(platform::LogLevel::Error), c.Logged ? 1u : 0u) << c.Jump << ": once per frame";
        EXPECT_EQ(m_log.Contains(platform::LogLevel::Error, "filthy cheater!"), c.Logged) << c.Jump;
        EXPECT_EQ(Clock().SystemTimeOffset(), c.Compensation) << c.Jump;
        // The way back is itself a jump of the same size, so a compensation made above is
        // cancelled by its opposite.
        m_clock.AdvanceUtcSeconds(-c.Jump);
        Frame();
        EXPECT_EQ(CloudTime::UtcTime().Ticks(), m_clock.UtcNow().Ticks()) << c.Jump << ": set right again";
    }
}

TEST_F(CloudTimeTest, ANewMeasurementAfterADeviceClockChangeGivesTheNetworkTimeAgain) {
    CloudTime::Bootstrap();
    MeasureAndApply();
    m_clock.AdvanceUtcSeconds(3600);
    // The servers did not move with the device: after its jump of +3600 s they are 3600 s behind
    // it.
    SetNetworkAhead(-3600);
    Frame();
    EXPECT_EQ(ErrorTicks(), 0);

    CloudTime::Reset();
    MeasureAndApply();
    EXPECT_EQ(Clock().NtpTimeOffset(), -3600);
    // Kept on top of the new offset, it would count the jump twice, -7200 s in all.
    EXPECT_EQ(Clock().SystemTimeOffset(), 0) << "a new offset drops the compensation";
    Frame();
    EXPECT_EQ(ErrorTicks(), 0);

    // The offset stays at -3600 for now, and a compensation of +3600 cancels it until the next
    // measurement.
    m_clock.AdvanceUtcSeconds(-3600);
    SetNetworkAhead(0);
    Frame();
    EXPECT_EQ(ErrorTicks(), 0) << "setting the device clock back is compensated too";
    CloudTime::Reset();
    MeasureAndApply();
    Frame();
    EXPECT_EQ(Clock().NtpTimeOffset(), 0);
    EXPECT_EQ(ErrorTicks(), 0);
}

TEST_F(CloudTimeTest, AWorkerThatFinishesAfterTheClockIsGoneChangesNothing) {
    int updates = 0;
    const platform::EventSubscription subscription(CloudTime::CloudTimeHasUpdatedDelegate,
                                                   [&] { ++updates; });
    SetNetworkAhead(50);
    CloudTime::Bootstrap();
    // Destroys the clock while its worker is still out, so the worker ends with nobody to report
    // to.
    m_engine.reset();
    FinishAttempts();
    m_engine = std::make_unique<platform::Engine>();
    EXPECT_FALSE(CloudTime::IsReady());
    Frame();
    Frame();
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(CloudTime::kOffsetPrefsKey));
}

class CloudTimeLastResortTest : public CloudTimeTest {
protected:
    CloudTimeLastResortTest() {
        CloudTime::SetServerList({"a"});
        CloudTime::SetHttpFallbackEndpoint("https://time.example/time");
        SetAllServers(Server::Offline);
    }

    // Boots and fails the one server, so the next start is the fallback request.
    void ReachFallback() {
        CloudTime::Bootstrap();
        FailAndRetry();
    }

    std::string DeviceSecondsPlus(int seconds, const char* fraction) {
        // With the device at 1000 s, the arguments 100 and ".9" give the text "1100.9".
        return std::to_string(m_clock.UtcNow().ToUnixSeconds() + seconds) + fraction;
    }
};

TEST_F(CloudTimeLastResortTest, TheFallbackAsksTheEndpointForAtMost64BytesAndDecidesByItsAnswer) {
    struct Case {
        const char* Name;
        long Code;
        // When set, Body is ignored and the answer is built from the clock at run time, since
        // ReachFallback moves it on.
        bool UseBody;
        std::string Body;
        bool NetworkError;
        bool Ready;
    };
    const Case cases[] = {
        {"whole seconds", 200, true, "", false, true},
        {"not found", 404, false, "Not Found", false, false},
        {"server error", 500, false, "", false, false},
        {"offline", 0, false, "", true, false},
        {"garbage", 200, false, "<html>time</html>", false, false},
        {"too long", 200, false, std::string(65, '1'), false, false},
    };
    for (const Case& c : cases) {
        Restart();
        // The first case stores an offset of 100, which Restart keeps; the failing cases expect 0.
        m_prefs.DeleteAll();
        m_log.Clear();
        ReachFallback();
        // Requests add up over the cases, so the latest one is at the count minus 1.
        const int request = m_http.RequestCount() - 1;
        ASSERT_GE(request, 0) << c.Name;
        EXPECT_EQ(m_http.Request(request).Url, "https://time.example/time");
        EXPECT_EQ(m_http.Request(request).MaxBodyBytes, 64u);
        platform::ScriptedHttpResponse response{
            c.Code, c.UseBody ? DeviceSecondsPlus(100, ".9") : c.Body, {}};
        if (c.NetworkError) {
            response.NetworkError = "Could not resolve host: time.example";
        }
        m_http.Respond(request, response);
        Frame();
        Frame();
        EXPECT_EQ(CloudTime::IsReady(), c.Ready) << c.Name;
        EXPECT_EQ(Clock().NtpTimeOffset(), c.Ready ? 100 : 0) << c.Name;
        EXPECT_EQ(m_log.Contains("[CloudTime] Last resort failed, the player is probably offline."), !c.Ready)
            << c.Name;
    }
}

TEST_F(CloudTimeLastResortTest, OnlyHttpsOrThisMachinesHttpIsAsked) {
    const std::pair<const char*, bool> cases[] = {
        {"https://time.example/time", true},
        {"http://127.0.0.1:8080/time", true},
        {"http://localhost/time", true},
        {"http://time.example/time", false},
        {"http://127.0.0.1@time.example/time", false},
        {"ftp://time.example/time", false},
    };
    for (const auto& [url, asked] : cases) {
        Restart();
        m_log.Clear();
        CloudTime::SetHttpFallbackEndpoint(url);
        const int before = m_http.RequestCount();
        ReachFallback();
        EXPECT_EQ(m_http.RequestCount() - before, asked ? 1 : 0) << url;
        EXPECT_EQ(m_log.ContainsPrefix("[CloudTime] Last resort URL refused: "), !asked) << url;
    }
}

TEST_F(CloudTimeLastResortTest, TheRequestIsReleasedWhenTheClockGoesAwayMidFlight) {
    ReachFallback();
    ASSERT_EQ(m_http.RequestCount(), 1);
    EXPECT_EQ(m_http.LiveRequestCount(), 1);
    // Destroying the object has to release the request, or it would stay open with no clock left
    // to take its answer.
    platform::DestroyImmediate(Clock().GetGameObject());
    EXPECT_EQ(m_http.LiveRequestCount(), 0);
}

} // namespace
