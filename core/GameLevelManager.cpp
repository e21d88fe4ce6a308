/*
 * Collects the level components among the children once and reports population, next threshold and
 * level name through a static event. Awake claims the singleton and subscribes to departing
 * citizens; Start and each departure run UpdateLevel, which calls Init first. The getters index
 * the list that Init fills, so before it they return null.
 */
#include "core/GameLevelManager.h"

#include "core/Game.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SingletonGuard.h"
#include "progression/DeliveryDatabase.h"
#include "vehicles/CommuteManager.h"

#include <algorithm>
#include <charconv>

namespace {

// Parses the leading digits of the object's name: "3 Town" gives 3, while a name that starts with
// no number leaves -1.
int LevelNumber(const GameLevel& level) {
    const std::string& name = level.GetName();
    int number = -1;
    std::from_chars(name.data(), name.data() + name.size(), number);
    return number;
}

} // namespace

void GameLevelManager::Awake() {
    if (!platform::SingletonGuard::Claim(Instance, this, "GameLevelManager"))
        return;
    m_citizenLeftToken = CommuteManager::OnCitizenLeft.Subscribe([this] { UpdateLevel(); });
}

void GameLevelManager::Start() {
    UpdateLevel();
}

void GameLevelManager::OnDestroy() {
    // A duplicate that lost the claim in Awake never subscribed, so it has no token to give back.
    if (Instance == this)
        CommuteManager::OnCitizenLeft.Unsubscribe(m_citizenLeftToken);
    platform::SingletonGuard::Release(Instance, this);
}

void GameLevelManager::Init() {
    if (m_initialised)
        return;
    m_initialised = true;
    for (GameLevel* level : GetComponentsInChildren<GameLevel>(true)) {
        if (const int number = LevelNumber(*level); DeliveryDatabase::Instance != nullptr && number >= 0) {
            // Without a database entry the level keeps the cards it already has.
            if (const std::vector<EntityType>* cards = DeliveryDatabase::Instance->GetLevelCards(number))
                level->m_levelCards = *cards;
        }
        // GetLevel looks up by this position in child order; the parsed number only selects the
        // cards.
        m_gameLevels.emplace_back(level);
    }
}

GameLevel* GameLevelManager::GetLevel(int level) const {
    if (level < 0 || level >= LevelCount())
        return nullptr;
    return m_gameLevels[static_cast<size_t>(level)].Get();
}

GameLevel* GameLevelManager::GetCurrentLevel() const {
    return GetLevel(Game::Instance != nullptr ? Game::Instance->GameLvl() : 0);
}

GameLevel* GameLevelManager::GetNextLevel() const {
    const int current = Game::Instance != nullptr ? Game::Instance->GameLvl() : 0;
    // On the last level this yields that level again: with 5 levels and current 4, min(5, 4) is 4.
    // With no levels the index is -1, hence null.
    return GetLevel(std::min(current + 1, LevelCount() - 1));
}

void GameLevelManager::UpdateLevel() {
    Init();
    if (OnUpdateLevel.Count() == 0)
        return;
    const int population = Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
    const GameLevel* next = GetNextLevel();
    const GameLevel* current = GetCurrentLevel();
    OnUpdateLevel.Raise(population, next != nullptr ? next->m_numCars : 0,
                        current != nullptr ? current->m_name : std::string());
}
