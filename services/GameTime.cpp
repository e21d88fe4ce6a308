/*
 * Advances the game's clocks each frame and carries them across saves. Start derives the simulated
 * speed, and Update then adds the frame time to every clock, applies any debug skip and refreshes
 * the age text. TakeSnapshot stamps a save with the trusted time from CloudTime; Restore compares
 * that stamp with the trusted time at loading and adds the gap to the city's age. Both loading and
 * a new game end in Reset, which moves the simulated clock to noon and stops it until
 * EnableSimulationTimer.
 */
#include "services/GameTime.h"

#include "core/Session.h"
#include "core/TimeString.h"
#include "core/Utils.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "services/CloudTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

constexpr int64_t kWholeSecondsPerDay = 86400;

bool IsTitleScreenOrIntro() {
    return Session::Current().IsTitleScreen() || Session::Current().IsGameIntro();
}

// The invariant culture's short time and long date: "14:05 Monday, 01 January 2024".
std::string LocalSaveTimeText(const platform::DateTime& local) {
    // Indexed by DayOfWeek(), so the order must start with Sunday as 0; months count from 1 and
    // are shifted by one below.
    static constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                         "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                            "May",       "June",     "July",     "August",
                                                            "September", "October",  "November", "December"};
    return platform::Format("{0:00}:{1:00} {2}, {3:00} {4} {5:0000}", local.Hour(), local.Minute(),
                            kDays[static_cast<std::size_t>(local.DayOfWeek())], local.Day(),
                            kMonths[static_cast<std::size_t>(local.Month() - 1)], local.Year());
}

std::string ClockText(double seconds, ClockType type) {
    return TimeString::Clock(TimeString::WholeSeconds(seconds), type);
}

double SavedSeconds(double seconds, std::string_view field) {
    // Written so that NaN fails the test. It also fails seconds > 0.0 below and becomes 0, as
    // negative values do, while infinity becomes kMaxSavedSeconds.
    if (seconds >= 0.0 && seconds <= GameTime::kMaxSavedSeconds) {
        return seconds;
    }
    const double clamped = seconds > 0.0 ? GameTime::kMaxSavedSeconds : 0.0;
    platform::Log::Warning(
        platform::Format("saved {0} {1} is out of range: using {2}", field, seconds, clamped));
    return clamped;
}

} // namespace

double GameTime::AdjustTimeAway(double seconds) {
    // Below the threshold time counts in full. Above it the power curve flattens quickly: an hour
    // away yields about 185 s and a whole day about 260 s.
    if (seconds < kCompressionThreshold) {
        return seconds;
    }
    return kCompressionFactor * std::pow(seconds, kCompressionExponent);
}

void GameTime::Start() {
    // The length is a divisor below, so zero and negative values are replaced first.
    if (m_realSecsForSimulatedDay <= 0.0f) {
        platform::Log::Error(platform::Format("m_realSecsForSimulatedDay must be above 0, not {0}: using {1}",
                                              m_realSecsForSimulatedDay, kDefaultRealSecsForSimulatedDay));
        m_realSecsForSimulatedDay = kDefaultRealSecsForSimulatedDay;
    }
    // The default 180 s per day gives 86400 / 180 = 480 simulated seconds per real second. This is
    // the one place the speed is computed, so a day length set after Start does not change it.
    m_defaultSimSpeed = static_cast<float>(kSecondsPerDay / m_realSecsForSimulatedDay);
    Reset(0.0, 0.0);
}

void GameTime::Update() {
    const double frameTime = platform::Time::DeltaTime();
    StepSimulatedClock(frameTime);
    // Assigned, not added, so it must come before ApplyLifeTimeSkip, which adds its slice on top.
    // The text comes last to show the age with the skip included.
    m_cityDeltaTime = static_cast<float>(frameTime);
    m_cityLifeTime += frameTime;
    m_cityPlayTime += frameTime;
    m_sessionPlayTime += frameTime;
    ApplyLifeTimeSkip();
    UpdateLifeTimeText();
}

void GameTime::StepSimulatedClock(double frameTime) {
    // A timed advance replaces the normal speed until it arrives, even when the simulation timer
    // is off. A target of 0 means that none is running.
    if (m_targetSimTime > 0.0) {
        double next = m_citySimTime + m_advanceSimSpeed * frameTime;
        // Landing exactly on the target keeps a long frame from overshooting the requested time of
        // day.
        if (next >= m_targetSimTime) {
            next = m_targetSimTime;
            m_targetSimTime = 0.0;
        }
        m_citySimTime = next;
        return;
    }
    m_citySimTime += m_simulationSpeed * frameTime;
}

void GameTime::ApplyLifeTimeSkip() {
    if (m_advanceCityLifeTime <= 0) {
        return;
    }
    // Add_1_Day queues 86400 s, which at 7200 s per frame takes 12 frames. Only the age and this
    // frame's city time receive the slice; play times and the simulated clock do not.
    const int slice = std::min(m_advanceCityLifeTime, kMaxLifeTimeSkipPerFrame);
    m_cityLifeTime += slice;
    m_cityDeltaTime += static_cast<float>(slice);
    m_advanceCityLifeTime -= slice;
}

void GameTime::UpdateLifeTimeText() {
    // The cast down from Graphic holds because SetHudRealTime is the only writer and accepts
    // nothing but a Text.
    if (auto* text = static_cast<platform::Text*>(m_hudRealTime.Get())) {
        text->SetText(ClockText(m_cityLifeTime, ClockType::XDays_HHMMSS));
    }
}

void GameTime::SetHudRealTime(platform::Text* text) {
    m_hudRealTime = text;
}

GameTime::Snapshot GameTime::TakeSnapshot() {
    const platform::DateTime now = CloudTime::UtcTime();
    const platform::DateTime local = platform::DeviceClock::Current().LocalNow();
    // The stamp only moves forward, so a trusted time that falls back cannot make the next load
    // count the same time away twice.
    if (m_latestSaveTimeUTC < now) {
        m_latestSaveTimeUTC = now;
    }
    Snapshot snapshot;
    snapshot.SaveTimeLocal = LocalSaveTimeText(local);
    snapshot.SaveTimeUTC = m_latestSaveTimeUTC.ToBinary();
    snapshot.CityLifeTime = m_cityLifeTime;
    snapshot.CityPlayTime = m_cityPlayTime;
    return snapshot;
}

void GameTime::Restore(const Snapshot* data) {
    // Cleared first, because the early return here and those in MeasureTimeAway rely on both being
    // 0 already.
    m_secsSinceLastPlayedCity = 0.0;
    m_adjustedSecsSinceLastPlayedCity = 0.0;
    if (data == nullptr || IsTitleScreenOrIntro()) {
        Reset(0.0, 0.0);
        return;
    }
    MeasureTimeAway(*data);
    // Must follow MeasureTimeAway, which sets the time away added here. That time is added after
    // clamping and goes to the age alone, not to the play time.
    Reset(SavedSeconds(data->CityLifeTime, "CityLifeTime") + m_secsSinceLastPlayedCity,
          SavedSeconds(data->CityPlayTime, "CityPlayTime"));
}

void GameTime::MeasureTimeAway(const Snapshot& data) {
    const std::optional<platform::DateTime> saved = platform::DateTime::FromBinary(data.SaveTimeUTC);
    // Zero is the moment of a city that was never saved; a hand-made file may hold it or garbage.
    if (!saved || saved->Ticks() == 0) {
        platform::Log::Warning(platform::Format("unreadable save time SaveTimeUTC={0}: counting no time away",
                                                data.SaveTimeUTC));
        // Drops a moment left over from an earlier city, which TakeSnapshot could otherwise carry
        // into this city's save.
        m_latestSaveTimeUTC = platform::DateTime();
        return;
    }
    m_latestSaveTimeUTC = saved->ToUniversalTime();
    const platform::DateTime now = CloudTime::UtcTime();
    // One of the two clocks was wrong, and which cannot be told. The saved moment is kept: stamping the
    // earlier now would let the next session count the whole gap as time away again. Time spent until the
    // trusted clock passes the saved moment is so never credited twice.
    if (m_latestSaveTimeUTC > now) {
        platform::Log::Warning(
            platform::Format("saved moment {0} is later than the trusted time {1}: counting "
                             "no time away, keeping the saved moment",
                             m_latestSaveTimeUTC.ToIsoUtcText(), now.ToIsoUtcText()));
        return;
    }
    if (!(now > m_latestSaveTimeUTC)) {
        return;
    }
    const double away = now.SecondsSince(m_latestSaveTimeUTC);
    m_secsSinceLastPlayedCity = away;
    m_adjustedSecsSinceLastPlayedCity = AdjustTimeAway(away);
    platform::Log::Info(
        platform::Format("utc saved: {0}\nutc now: {1}\ntime since last played city: {2}\nadjusted time "
                         "since last played city: "
                         "{3} (for production/consumption)\n",
                         m_latestSaveTimeUTC.ToIsoUtcText(), now.ToIsoUtcText(),
                         ClockText(m_secsSinceLastPlayedCity, ClockType::XDaysIfNonZero_HHMMSS),
                         ClockText(m_adjustedSecsSinceLastPlayedCity, ClockType::XDaysIfNonZero_HHMMSS)));
}

void GameTime::ResetForNewGame() {
    // Reset does not touch the time away, so a new game clears it here to keep the last loaded
    // city's catch-up time out.
    m_secsSinceLastPlayedCity = 0.0;
    m_adjustedSecsSinceLastPlayedCity = 0.0;
    Reset(0.0, 0.0);
}

void GameTime::Reset(double cityLifeTime, double cityPlayTime) {
    m_cityLifeTime = cityLifeTime;
    m_cityPlayTime = cityPlayTime;
    m_cityDeltaTime = 0.0f;
    m_sessionPlayTime = 0.0;
    // This moves forward to the next noon and does not rewind: from 0 the clock goes to 43200,
    // from 130000 to 216000.
    AdvanceSimulationTo(kNoon, 0.0f);
    m_simulationSpeed = 0.0f;
    SetScreenBorder(Session::Current().IsTitleScreen() ? ScreenBorder::None : ScreenBorder::Vignette);
}

void GameTime::AdvanceSimulationTo(int targetSecsInDay, float secsToReachTarget) {
    // Wraps counts of a day or more, so 90000 means 3600, one in the morning.
    const int64_t target = Utils::Mod(static_cast<int64_t>(targetSecsInDay), kWholeSecondsPerDay);
    const auto whole = static_cast<int64_t>(m_citySimTime);
    const int64_t current = Utils::Mod(whole, kWholeSecondsPerDay);
    // Whole seconds are compared, so a clock at 43200.7 already counts as noon and keeps its
    // fraction.
    if (current == target) {
        return;
    }
    // Start of the current day plus the target, and one day more if that moment has passed. At
    // 130000 the day's second is 43600; for noon this gives 130000 - 43600 + 43200 + 86400 =
    // 216000.
    const int64_t targetTime = whole - current + target + (target < current ? kWholeSecondsPerDay : 0);
    if (secsToReachTarget <= 0.0f) {
        m_citySimTime = static_cast<double>(targetTime);
        return;
    }
    m_targetSimTime = static_cast<double>(targetTime);
    // Simulated seconds per real second: 86000 s to cover in 10 s give 8600. Rounding to float can
    // only shift the arrival slightly, since StepSimulatedClock sets the exact target at the end.
    m_advanceSimSpeed = static_cast<float>((m_targetSimTime - m_citySimTime) / secsToReachTarget);
}

void GameTime::AdvanceSimulationTo(int targetHours, int mins, int secs, float secsToReachTarget) {
    AdvanceSimulationTo(targetHours * 3600 + mins * 60 + secs, secsToReachTarget);
}

void GameTime::AdvanceSimulationTo(int targetHours, int mins, const std::string& timeOfDayMessage,
                                   float secsToReachTarget) {
    (void)timeOfDayMessage;
    AdvanceSimulationTo(targetHours * 3600 + mins * 60, secsToReachTarget);
}

void GameTime::AdvanceSimulationTo(float targetDayFraction, float secsToReachTarget) {
    // 0.5 becomes 43200, and 1.0 becomes 86400, which wraps to midnight.
    AdvanceSimulationTo(static_cast<int>(targetDayFraction * static_cast<float>(kSecondsPerDay)),
                        secsToReachTarget);
}

void GameTime::EnableSimulationTimer(bool enabled) {
    // The default speed is 0 until Start has run, so enabling the timer earlier leaves the clock
    // standing.
    m_simulationSpeed = enabled ? m_defaultSimSpeed : 0.0f;
}

void GameTime::SetScreenBorder(ScreenBorder border) {
    // Recorded even without an image effect, so CurrentScreenBorder still answers. Both flags are
    // written below on each call, so choosing one border switches the other off.
    m_screenBorder = border;
    if (platform::ImageEffectSettings* effect = m_imageEffect.Get()) {
        effect->VignetteEnabled = border == ScreenBorder::Vignette;
        effect->FrameEnabled = border == ScreenBorder::WhiteFrame;
    }
}
