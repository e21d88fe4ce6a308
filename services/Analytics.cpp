/*
 * Turns game happenings into analytics events: a method fills the parameters of an event kept as a
 * member, and Event::Send hands it to AnalyticsManager and raises the shared EventCount. Goal,
 * building, citizen, currency, UFO, delivery and supercharge events pass through SendInUserGame,
 * which drops them outside a user game. GameStart notes the start time; GameOver adds the
 * session's play time to it and stores the resulting end in PlayerPrefs, where the next GameStart
 * finds it to report the gap. Figures come from GameTime, GameContext and CityReportPort, with 0
 * or "none" standing in while those do not exist.
 */
#include "services/Analytics.h"

#include "core/CurrentBundleVersion.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "core/TimeString.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/text/Format.h"
#include "services/AnalyticsManager.h"
#include "services/CityReportPort.h"
#include "services/CloudTime.h"
#include "services/GameTime.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::string_view kIntroScene = "game_intro";
// A double holds both limits of a 32-bit int exactly; a float would round the upper one up, out of
// the int range.
constexpr double kIntMin = static_cast<double>(std::numeric_limits<int>::min());
constexpr double kIntMax = static_cast<double>(std::numeric_limits<int>::max());

// Truncated toward zero and clamped, so no value outside the int range reaches a conversion.
int ClampToInt(double value) {
    // NaN would pass through trunc and clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // 2.9 gives 2, -2.9 gives -2, and 1e12 gives the largest int.
    return static_cast<int>(std::clamp(std::trunc(value), kIntMin, kIntMax));
}

} // namespace

// The version is set once at construction, so the methods that fill and send the event need not
// add it.
Analytics::Event::Event(std::string eventId) : AnalyticsEventData(kCapacity), m_eventId(std::move(eventId)) {
    Set("game_version", CurrentBundleVersion::version);
}

// The count rises whatever the dispatcher does with the event; GameOver turns it into an hourly
// rate.
void Analytics::Event::Send() {
    AnalyticsManager::Instance().SendEvent(m_eventId, *this);
    ++EventCount;
}

// Quitting ends the running game through the current instance alone, so another copy of the
// component cannot report it as well.
void Analytics::OnApplicationQuit() {
    if (Instance == this) {
        GameOver();
    }
}

// Reads back the integer GameOver wrote as text. The whole string must be one number within 64
// bits: an empty entry, "123x" or an overflowing value gives no date instead of a wrong one.
std::optional<platform::DateTime> Analytics::StoredLastGameEnd() {
    const std::string text = platform::PlayerPrefs::GetString(PrefsLastGameEndUTC);
    int64_t binary = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, binary);
    if (text.empty() || error != std::errc() || end != last) {
        return std::nullopt;
    }
    return platform::DateTime::FromBinary(binary);
}

// Whole seconds from the last end to the start, negative if the start lies earlier: 90.7 s gives
// 90, -5.5 s gives -5.
int Analytics::SecondsBetween(const platform::DateTime& lastEnd, const platform::DateTime& start) {
    return ClampToInt(start.SecondsSince(lastEnd));
}

int Analytics::EventsPerHour(int events, float secondsSinceStart) {
    // Written as a negation so that NaN is caught together with zero and negative times, before
    // the division.
    if (!(secondsSinceStart > 0.0f)) {
        return 0;
    }
    // Rounded up, so a single event never shows as zero: 10 events in 1800 s give 20, and 1 event
    // in 7000 s gives 0.51, reported as 1. A tiny time can push the rate past the int range, where
    // the clamp holds it.
    const float perHour = std::ceil(static_cast<float>(events) * 3600.0f / secondsSinceStart);
    return ClampToInt(static_cast<double>(perHour));
}

int Analytics::CityPlayTimeSecs() {
    return GameTime::Instance != nullptr ? ClampToInt(GameTime::Instance->CityPlayTime()) : 0;
}

int Analytics::CityLifeTimeSecs() {
    return GameTime::Instance != nullptr ? ClampToInt(GameTime::Instance->CityLifeTime()) : 0;
}

int Analytics::SessionPlayTimeSecs() {
    return GameTime::Instance != nullptr ? ClampToInt(GameTime::Instance->SessionPlayTime()) : 0;
}

int Analytics::GameLevel() {
    return GameContext::Instance != nullptr ? GameContext::Instance->GameLvl() : 0;
}

int Analytics::CityPopulation() {
    return CityReportPort::Instance != nullptr ? CityReportPort::Instance->CityPopulation() : 0;
}

// Callers set the parameters before this check, so a dropped event keeps its values until the next
// call of the same method overwrites them.
void Analytics::SendInUserGame(Event& event) {
    if (InUserGame()) {
        event.Send();
    }
}

void Analytics::FirstInteraction() {
    if (m_hadFirstInteraction) {
        return;
    }
    // Set before sending, so a call arriving while the event is being sent finds the flag and
    // returns.
    m_hadFirstInteraction = true;
    m_eventFirstInteraction.Send();
}

// The tutorial and cutscene events call Send directly and so go out with or without a user game.
void Analytics::TutorialStart() {
    m_eventTutorialStart.Send();
}

void Analytics::TutorialStep(int step) {
    m_eventTutorialStep.Set("step_index", step);
    m_eventTutorialStep.Set("city_play_time", CityPlayTimeSecs());
    m_eventTutorialStep.Set("city_life_time", CityLifeTimeSecs());
    m_eventTutorialStep.Send();
}

void Analytics::TutorialComplete() {
    m_eventTutorialComplete.Set("city_play_time", CityPlayTimeSecs());
    m_eventTutorialComplete.Set("city_life_time", CityLifeTimeSecs());
    m_eventTutorialComplete.Send();
}

void Analytics::CutsceneStart() {
    m_eventCutsceneStart.Set("scene_name", kIntroScene);
    m_eventCutsceneStart.Send();
}

void Analytics::CutsceneSkip() {
    m_eventCutsceneSkip.Set("scene_name", kIntroScene);
    m_eventCutsceneSkip.Send();
}

void Analytics::GameStart() {
    // GameOver computes the end from this time, so it must be taken when play begins.
    m_gameStartUtc = CloudTime::UtcTime();
    m_gameStartLvl = GameLevel();
    const std::optional<platform::DateTime> lastEnd = StoredLastGameEnd();
    m_eventGameStart.Set("game_slot", static_cast<int>(Session::Current().SaveSlot()));
    // 0 also stands for no readable earlier end, so it does not prove that the last game ended
    // just now.
    m_eventGameStart.Set("time_since_last_game", lastEnd ? SecondsBetween(*lastEnd, m_gameStartUtc) : 0);
    m_eventGameStart.Send();
}

// Sends the closing report first and stores the totals afterwards. Outside a user game neither
// happens, so the stored count and play time stay as they were.
void Analytics::GameOver() {
    if (!InUserGame()) {
        return;
    }
    m_gameStartLvl = -1;
    // The stored count may be anything a hand-edited file holds; it saturates instead of wrapping.
    const int games =
        ClampToInt(static_cast<double>(platform::PlayerPrefs::GetInt(PrefsGlobalGameCount)) + 1);
    const int session = SessionPlayTimeSecs();
    int stored = platform::PlayerPrefs::GetInt(PrefsGlobalPlayTime);
    // In the first game the stored time is ignored anyway, so a negative value matters, and is
    // logged, just from the second game on.
    if (stored < 0 && games != 1) {
        platform::Log::Warning("stored GlobalPlayTime " + std::to_string(stored) + " is negative: using 0");
        stored = 0;
    }
    // The first game counts its own session alone; later ones add to the stored time, so 3600
    // stored and a session of 600 give 4200. The sum is made in double, where two ints cannot
    // overflow, and then clamped.
    const int total = games == 1 ? session : ClampToInt(static_cast<double>(stored) + session);
    m_eventGameOver.Set("game_play_time", session);
    m_eventGameOver.Set("game_level", GameLevel());
    // Both figures span the whole run of the program, not this session. The count is read before
    // Send raises it, so the game-over event itself is left out.
    m_eventGameOver.Set("events_per_hour", EventsPerHour(EventCount, platform::Time::RealtimeSinceStartup()));
    m_eventGameOver.Set("reward_delivery", RewardDeliveryState());
    const CityReportPort* city = CityReportPort::Instance;
    m_eventGameOver.Set("auto_delivery", city != nullptr ? city->AutoDeliveriesArrived() : 0);
    m_eventGameOver.Set("citizens_queued", city != nullptr ? city->CitizensQueued() : 0);
    m_eventGameOver.Set("citizens_needing", CitizensNeedingBuildings());
    m_eventGameOver.Set("population", CityPopulation());
    m_eventGameOver.Set("disconnected", DisconnectedCommuteBuildings());
    m_eventGameOver.Send();

    // The end is the start plus the time played, not now: time spent paused in the background is no play.
    const platform::DateTime end = m_gameStartUtc.AddSeconds(
        GameTime::Instance != nullptr ? GameTime::Instance->SessionPlayTime() : 0.0);
    // Stored as decimal text because the 64-bit value does not fit an int preference;
    // StoredLastGameEnd parses the same form.
    platform::PlayerPrefs::SetString(PrefsLastGameEndUTC, std::to_string(end.ToBinary()));
    platform::PlayerPrefs::SetInt(PrefsGlobalPlayTime, total);
    platform::PlayerPrefs::SetInt(PrefsGlobalGameCount, games);
    // A failed save is logged and the game still ends normally; the event has already been sent by
    // then.
    if (platform::Status status = platform::PlayerPrefs::Save(); !status.IsOk()) {
        platform::Log::Warning("cannot save the preferences after a game: " + status.Message());
    }
}

std::string Analytics::RewardDeliveryState() {
    return CityReportPort::Instance != nullptr ? CityReportPort::Instance->RewardDeliveryState() : "none";
}

int Analytics::CitizensNeedingBuildings() {
    return CityReportPort::Instance != nullptr ? CityReportPort::Instance->CitizensNeedingBuildings() : 0;
}

int Analytics::DisconnectedCommuteBuildings() {
    return CityReportPort::Instance != nullptr ? CityReportPort::Instance->DisconnectedCommuteBuildings() : 0;
}

void Analytics::GameTimeout() {
    m_eventGameTimeOut.Send();
}

// Reports the slot passed in, not the session's current one, and needs no running user game.
void Analytics::GameDelete(int gameSlot) {
    m_eventGameDelete.Set("game_slot", gameSlot);
    m_eventGameDelete.Send();
}

// The level and both times are read once, so the log line and the event show the same values. The
// check comes first, so outside a user game nothing is logged either.
void Analytics::LevelUp() {
    if (!InUserGame()) {
        return;
    }
    const int level = GameLevel();
    const int play = CityPlayTimeSecs();
    const int life = CityLifeTimeSecs();
    platform::Log::Warning(
        platform::Format("[ANALYTICS] LevelUp:  CityLevel=[{0}]  CityPlayTime=[{1}]  CityLifeTime=[{2}]",
                         level, TimeString::Clock(play, ClockType::XDaysIfNonZero_HHMMSS),
                         TimeString::Clock(life, ClockType::XDaysIfNonZero_HHMMSS)));
    m_eventLevelUp.Set("new_level_index", level);
    m_eventLevelUp.Set("city_play_time", play);
    m_eventLevelUp.Set("city_life_time", life);
    m_eventLevelUp.Send();
}

// A goal is identified by level, bucket and index together, sent as three separate numbers.
void Analytics::GoalComplete(const GoalId& goalId) {
    m_eventGoalComplete.Set("goal_level", goalId.Level);
    m_eventGoalComplete.Set("goal_bucket", goalId.Bucket);
    m_eventGoalComplete.Set("goal_index", goalId.Index);
    SendInUserGame(m_eventGoalComplete);
}

void Analytics::BuildingCreate(std::string_view buildingType) {
    m_eventBuildingCreate.Set("building_type", buildingType);
    SendInUserGame(m_eventBuildingCreate);
}

void Analytics::BuildingUpgrade(std::string_view buildingType, int buildingLevel) {
    m_eventBuildingUpgrade.Set("building_type", buildingType);
    m_eventBuildingUpgrade.Set("building_level", buildingLevel);
    SendInUserGame(m_eventBuildingUpgrade);
}

void Analytics::BuildingDestroy(std::string_view buildingType) {
    m_eventBuildingDestroy.Set("building_type", buildingType);
    SendInUserGame(m_eventBuildingDestroy);
}

void Analytics::RoadEdit() {
    SendInUserGame(m_eventRoadEdit);
}

void Analytics::MapExpansion() {
    SendInUserGame(m_eventMapExpansion);
}

void Analytics::CitizenEnter() {
    // Read during the call, so the figure includes the newcomer only if the city has counted them
    // by then; the leave and evict events depend on the caller's order in the same way.
    m_eventCitizenEnter.Set("new_population", CityPopulation());
    SendInUserGame(m_eventCitizenEnter);
}

void Analytics::CitizenUnhappy() {
    SendInUserGame(m_eventCitizenUnhappy);
}

void Analytics::CitizenLeave() {
    m_eventCitizenLeave.Set("new_population", CityPopulation());
    SendInUserGame(m_eventCitizenLeave);
}

void Analytics::CitizenEvict() {
    m_eventCitizenEvict.Set("new_population", CityPopulation());
    SendInUserGame(m_eventCitizenEvict);
}

// Both amounts are reported as the caller gives them; only the game level is looked up here.
void Analytics::SpendStandardCurrency(int spent, int remaining, std::string_view reason) {
    m_eventSpendStandardCurrency.Set("spent", spent);
    m_eventSpendStandardCurrency.Set("remaining", remaining);
    m_eventSpendStandardCurrency.Set("reason", reason);
    m_eventSpendStandardCurrency.Set("game_level", GameLevel());
    SendInUserGame(m_eventSpendStandardCurrency);
}

// Carries the same parameters as the standard currency event, so the event itself tells the two
// currencies apart.
void Analytics::SpendPremiumCurrency(int spent, int remaining, std::string_view reason) {
    m_eventSpendPremiumCurrency.Set("spent", spent);
    m_eventSpendPremiumCurrency.Set("remaining", remaining);
    m_eventSpendPremiumCurrency.Set("reason", reason);
    m_eventSpendPremiumCurrency.Set("game_level", GameLevel());
    SendInUserGame(m_eventSpendPremiumCurrency);
}

void Analytics::UfoStart() {
    SendInUserGame(m_eventUfoStart);
}

void Analytics::UfoEnd(bool defeated) {
    m_eventUfoEnd.Set("defeated", defeated);
    SendInUserGame(m_eventUfoEnd);
}

// Request, speed-up and open share the same two parameters, so the stages of a delivery can be
// compared by type and level.
void Analytics::DeliveryRequest(EntityType deliveryType) {
    m_eventDeliveryRequest.Set("delivery_type", deliveryType);
    m_eventDeliveryRequest.Set("game_level", GameLevel());
    SendInUserGame(m_eventDeliveryRequest);
}

void Analytics::DeliverySpeedUp(EntityType deliveryType) {
    m_eventDeliverySpeedUp.Set("delivery_type", deliveryType);
    m_eventDeliverySpeedUp.Set("game_level", GameLevel());
    SendInUserGame(m_eventDeliverySpeedUp);
}

void Analytics::DeliveryOpen(EntityType deliveryType) {
    m_eventDeliveryOpen.Set("delivery_type", deliveryType);
    m_eventDeliveryOpen.Set("game_level", GameLevel());
    SendInUserGame(m_eventDeliveryOpen);
}

void Analytics::SuperchargeStart(std::string_view buildingType) {
    m_eventSuperchargeStart.Set("building_type", buildingType);
    SendInUserGame(m_eventSuperchargeStart);
}

// The building type is the one parameter shared with SuperchargeStart, so starts and ends can be
// matched by type, not by single building.
void Analytics::SuperchargeEnd(std::string_view buildingType, bool success) {
    m_eventSuperchargeEnd.Set("building_type", buildingType);
    m_eventSuperchargeEnd.Set("success", success);
    SendInUserGame(m_eventSuperchargeEnd);
}
