#pragma once

#include "core/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

// One city level: the population at which it is reached, its title and the cards it unlocks. The level's
// number is its object's name.
class GameLevel : public platform::Component {
public:
    bool m_showDialog = true;
    int m_numCars = 0;
    std::string m_name;
    std::vector<EntityType> m_levelCards;
};

// The city levels, found among the manager's children in level order; tells the HUD's population counter
// about the population and the next threshold. A scene singleton.
class GameLevelManager : public platform::Component {
public:
    static inline GameLevelManager* Instance = nullptr;
    // (population, next threshold, current level's name).
    static inline platform::Event<int, int, std::string> OnUpdateLevel;

    // Finds the levels once.
    void Init();
    void UpdateLevel();
    int LevelCount() const { return static_cast<int>(m_gameLevels.size()); }
    // Null when the level does not exist.
    GameLevel* GetLevel(int level) const;
    GameLevel* GetCurrentLevel() const;
    GameLevel* GetNextLevel() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<platform::Ref<GameLevel>> m_gameLevels;
    bool m_initialised = false;
    platform::EventToken m_citizenLeftToken = 0;
};
