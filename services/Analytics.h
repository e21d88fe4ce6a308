#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/DateTime.h"
#include "progression/GoalId.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The game's play events. Each operation fills its event and sends it; most world events go out only while
// a user game (a city in a save slot) runs, between GameStart and GameOver. A scene singleton.
class Analytics : public platform::Component {
public:
    using Value = std::variant<int, bool, std::string, EntityType>;

    // One event: its identifier and parameters in the order set; every event carries "game_version".
    struct Event {
        std::string Id;
        std::vector<std::pair<std::string, Value>> Parameters;

        explicit Event(std::string id);
        void Set(std::string_view name, Value value);
        const Value* Find(std::string_view name) const;
    };

    static constexpr std::string_view PrefsLastGameEndUTC = "LastGameEndUtc";
    static constexpr std::string_view PrefsGlobalGameCount = "GlobalGameCount";
    static constexpr std::string_view PrefsGlobalPlayTime = "GlobalPlayTime";

    static inline Analytics* Instance = nullptr;
    // Events sent since the application started.
    static inline int EventCount = 0;

    bool InUserGame() const { return m_gameStartLvl >= 0; }
    // The events sent in this run, oldest first.
    const std::vector<Event>& SentEvents() const { return m_sent; }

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
    void BuildingEdit(std::string_view buildingType) { (void)buildingType; }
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
    void LowPowerResources() {}
    void LowFoodResources() {}
    void LowRoadResources() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Send(Event event);
    void SendInUserGame(Event event);
    static int CityPlayTimeSecs();
    static int CityLifeTimeSecs();
    static int GameLevel();
    static int CityPopulation();
    static std::string RewardDeliveryState();
    static int CitizensNeedingBuildings();
    static int DisconnectedCommuteBuildings();

    bool m_hadFirstInteraction = false;
    platform::DateTime m_gameStartUtc;
    int m_gameStartLvl = -1;
    std::vector<Event> m_sent;
};
