#pragma once

#include "core/EntityType.h"
#include "core/GoalId.h"
#include "platform/scene/Component.h"
#include "platform/scene/DateTime.h"
#include "platform/scene/SceneSingleton.h"
#include "services/AnalyticsEventData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The game's play events. Each operation fills its event and hands it to the analytics dispatcher; most
// world events go out only while a user game (a city in a save slot) runs, between GameStart and GameOver.
// Across runs it keeps, in the preferences, when the last game ended, the total play time and the number
// of games. A scene singleton; main thread only.
class Analytics : public platform::SceneSingleton<Analytics, platform::Component> {
public:
    using Value = AnalyticsEventData::Value;

    // One event: its identifier and its parameters in the order first set, "game_version" first. Built once
    // and reused, so each send overwrites the values in place.
    class Event : public AnalyticsEventData {
    public:
        static constexpr std::size_t kCapacity = 10;

        explicit Event(std::string eventId);
        const std::string& Id() const { return m_eventId; }
        // To the dispatcher, then counted in EventCount (also when no service takes it).
        void Send();

    private:
        std::string m_eventId;
    };

    static constexpr std::string_view PrefsLastGameEndUTC = "LastGameEndUtc";
    static constexpr std::string_view PrefsGlobalGameCount = "GlobalGameCount";
    static constexpr std::string_view PrefsGlobalPlayTime = "GlobalPlayTime";

    // Events sent since the application started.
    static inline int EventCount = 0;

    bool InUserGame() const { return m_gameStartLvl >= 0; }

    void FirstInteraction();
    void TutorialStart();
    void TutorialStep(int step);
    void TutorialComplete();
    void CutsceneStart();
    void CutsceneSkip();
    void GameStart();
    void GameOver();
    void GameTimeout();
    void GameDelete(int gameSlot);
    void LevelUp();
    void GoalComplete(const GoalId& goalId);
    void BuildingCreate(std::string_view buildingType);
    void BuildingUpgrade(std::string_view buildingType, int buildingLevel);
    void BuildingDestroy(std::string_view buildingType);
    void RoadEdit();
    void MapExpansion();
    void CitizenEnter();
    void CitizenUnhappy();
    void CitizenLeave();
    void CitizenEvict();
    void SpendStandardCurrency(int spent, int remaining, std::string_view reason);
    void SpendPremiumCurrency(int spent, int remaining, std::string_view reason);
    void UfoStart();
    void UfoEnd(bool defeated);
    void DeliveryRequest(EntityType deliveryType);
    void DeliverySpeedUp(EntityType deliveryType);
    void DeliveryOpen(EntityType deliveryType);
    void SuperchargeStart(std::string_view buildingType);
    void SuperchargeEnd(std::string_view buildingType, bool success);
    // Hooks that send nothing.
    void ScreenVisit(std::string_view screenName) { (void)screenName; }
    void BuildingEdit(std::string_view buildingType) { (void)buildingType; }
    void LowPowerResources() {}
    void LowFoodResources() {}
    void LowRoadResources() {}

    // The stored end of the last game; nullopt when missing or not a valid binary date-time.
    static std::optional<platform::DateTime> StoredLastGameEnd();
    // Seconds from `lastEnd` to `start`, truncated toward zero and clamped to the int range.
    static int SecondsBetween(const platform::DateTime& lastEnd, const platform::DateTime& start);
    // ceil(events x 3600 / seconds) in single precision, clamped to the int range; 0 before any time passed.
    static int EventsPerHour(int events, float secondsSinceStart);

protected:
    // A quit from inside a city ends its user game, as leaving the city does.
    void OnApplicationQuit() override;

private:
    void SendInUserGame(Event& event);
    static int CityPlayTimeSecs();
    static int CityLifeTimeSecs();
    static int SessionPlayTimeSecs();
    static int GameLevel();
    static int CityPopulation();
    static std::string RewardDeliveryState();
    static int CitizensNeedingBuildings();
    static int DisconnectedCommuteBuildings();

    Event m_eventFirstInteraction{"first_interaction"};
    Event m_eventTutorialStart{"tutorial_start"};
    Event m_eventTutorialStep{"tutorial_step"};
    Event m_eventTutorialComplete{"tutorial_complete"};
    Event m_eventCutsceneStart{"cutscene_start"};
    Event m_eventCutsceneSkip{"cutscene_skip"};
    Event m_eventGameStart{"game_start"};
    Event m_eventGameOver{"game_over"};
    Event m_eventGameTimeOut{"game_timeout"};
    Event m_eventGameDelete{"game_delete"};
    Event m_eventLevelUp{"level_up"};
    Event m_eventGoalComplete{"goal_complete"};
    Event m_eventBuildingCreate{"building_create"};
    Event m_eventBuildingUpgrade{"building_upgrade"};
    Event m_eventBuildingDestroy{"building_destroy"};
    Event m_eventRoadEdit{"road_edit"};
    Event m_eventMapExpansion{"map_expansion"};
    Event m_eventCitizenEnter{"citizen_enter"};
    Event m_eventCitizenUnhappy{"citizen_unhappy"};
    Event m_eventCitizenLeave{"citizen_leave"};
    Event m_eventCitizenEvict{"citizen_evict"};
    Event m_eventSpendStandardCurrency{"spend_standard_currency"};
    Event m_eventSpendPremiumCurrency{"spend_premium_currency"};
    Event m_eventUfoStart{"ufo_start"};
    Event m_eventUfoEnd{"ufo_end"};
    Event m_eventDeliveryRequest{"delivery_request"};
    Event m_eventDeliverySpeedUp{"delivery_speedup"};
    Event m_eventDeliveryOpen{"delivery_open"};
    Event m_eventSuperchargeStart{"supercharge_start"};
    Event m_eventSuperchargeEnd{"supercharge_end"};

    bool m_hadFirstInteraction = false;
    platform::DateTime m_gameStartUtc;
    int m_gameStartLvl = -1;
};
