#pragma once

#include "core/EntityType.h"
#include "dialogs/CityLevelsPort.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "progression/GameLevel.h"

#include <string>
#include <vector>

// The city levels, found among the manager's children in level order. Raises the city level when an
// admitted citizen lifts the population over a threshold, unlocks the cards of the levels reached, opens
// the level-up (or game-finished) dialog, tells the HUD's population counter about the next threshold and
// plays fireworks over the city when the level-up dialog closes. A scene singleton.
class GameLevelManager : public platform::Component, public CityLevelsPort {
public:
    static inline GameLevelManager* Instance = nullptr;
    // (population, next threshold, current level's name).
    static inline platform::Event<int, int, std::string> OnUpdateLevel;

    // Editor test switch: the next frame shows the level-up dialog for testLevel.
    bool test = false;
    int testLevel = 0;
    float m_fireworksPerBuilding = 0.3f;
    float m_fireworksMinInterval = 0.1f;
    float m_fireworksMaxInterval = 0.4f;

    // Steps of the fireworks sequence, for the views and tests that follow it.
    platform::Event<platform::Vector3> FireworkLaunched;
    platform::Event<> Cheered;
    platform::Event<> FireworksEnded;

    // Finds the levels once and unlocks the cards of every level up to the city's.
    void Init();
    void UpdateLevel();
    // A citizen was admitted at the gate.
    void VehicleEnteredCity() override;
    // The highest level whose threshold the population reaches.
    int GetTargetLevel() const;
    int LevelCount() const { return static_cast<int>(m_gameLevels.size()); }
    // Null when the level does not exist.
    GameLevel* GetLevel(int level) const;
    GameLevel* GetCurrentLevel() const override;
    // Null at the last level.
    GameLevel* GetNextLevel() const override;
    // Negative when the population passed the threshold without a level-up; 0 at the last level.
    int CitizensUntilNextLvl() const override;
    // The threshold of the first level listing the card; 0 when none does.
    int PopulationForCard(EntityType type) const;

    void PlayCityLevelUpFireworks();
    void PlayExpansionFireworks();
    bool IsPlayingFireworks() const { return IsRoutineRunning(m_fireworks); }
    // Stops the fireworks (first unload pass): they belong to the session that started them.
    void Reset();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Routine ExplosionSequence(bool doPlayCheering);
    void StartFireworks(bool doPlayCheering);
    void UnlockCardsOf(int level) const;
    void PlayCheering();
    void RunEditorTest();
    static int CityPopulation();
    static int CityLevel();

    std::vector<platform::Ref<GameLevel>> m_gameLevels;
    bool m_initialised = false;
    platform::RoutineHandle m_fireworks;
    platform::EventToken m_citizenLeftToken = 0;
    platform::EventToken m_levelUpHiddenToken = 0;
};
