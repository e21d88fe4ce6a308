/*
 * Turns the city's population into a level and reacts when that level rises. An admitted citizen
 * reaches VehicleEnteredCity, which compares the level the population earns with the one stored in
 * Game, stores a higher one, opens a dialog and unlocks cards. Closing the level-up dialog raises
 * OnHide, which Awake ties to the fireworks routine, and that routine ends by calling
 * CommuteManager. Init fills m_gameLevels once, and an index in that list is the level number the
 * methods here work with.
 */
#include "game/GameLevelManager.h"

#include "buildings/Building.h"
#include "core/AudioManager.h"
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/DialogPopulation.h"
#include "game/Game.h"
#include "map/Map.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "progression/CardManager.h"
#include "progression/GoalManager.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"
#include "vehicles/CommuteManager.h"

#include <algorithm>

namespace {

// Seconds from the start of the show to the cheer; the delay below runs from the last firework
// instead.
constexpr double kCheerDelay = 2.0;
constexpr double kVehicleCallbackDelay = 6.0;
// Above this level reaching a level finishes the game instead of showing the level-up dialog.
constexpr int kLastLevelUpDialogLevel = 5;

} // namespace

void GameLevelManager::Awake() {
    // When the claim fails, the manager leaves before it subscribes, so one closed dialog does not
    // start two shows.
    if (!platform::SingletonGuard::Claim(Instance, this, "GameLevelManager"))
        return;
    CityLevelsPort::Instance = this;
    m_levelUpHiddenToken = DialogLevelUp::OnHide.Subscribe([this] { PlayCityLevelUpFireworks(); });
    m_citizenLeftToken = CommuteManager::OnCitizenLeft.Subscribe([this] { UpdateLevel(); });
}

void GameLevelManager::Start() {
    Init();
}

void GameLevelManager::OnDestroy() {
    // A manager that failed the claim has no subscriptions and must not clear the port of the one
    // in use. The test has to come before Release gives Instance up.
    if (Instance == this) {
        // The subscribed lambdas hold a bare this, so they must go before the object does.
        DialogLevelUp::OnHide.Unsubscribe(m_levelUpHiddenToken);
        CommuteManager::OnCitizenLeft.Unsubscribe(m_citizenLeftToken);
        CityLevelsPort::Instance = nullptr;
    }
    platform::SingletonGuard::Release(Instance, this);
}

void GameLevelManager::Update() {
    if (test)
        RunEditorTest();
}

void GameLevelManager::RunEditorTest() {
    // Lowered first, so setting the switch once gives one dialog.
    test = false;
    Init();
    // For testLevel 3 this passes levels 3, 2 and 4. For 0 the previous level is level 0 itself,
    // and past either end GetLevel gives null.
    DialogLevelUp::Show(GetLevel(testLevel), GetLevel(testLevel < 1 ? 0 : testLevel - 1),
                        GetLevel(testLevel + 1));
}

int GameLevelManager::CityPopulation() {
    return Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
}

int GameLevelManager::CityLevel() {
    return Game::Instance != nullptr ? Game::Instance->GameLvl() : 0;
}

void GameLevelManager::Init() {
    // A flag, not an empty list, marks the work done: without level objects the list stays empty and
    // UpdateLevel (which starts with Init) must not come back here.
    if (m_initialised)
        return;
    m_initialised = true;
    for (GameLevel* level : GetComponentsInChildren<GameLevel>(true)) {
        // The position among the children decides the level: a differing Number is logged, but the
        // object is still stored at the next index.
        if (level->Number() != LevelCount())
            platform::Log::Warning("city level object \"" + level->GetName() + "\" is level " +
                                   std::to_string(LevelCount()));
        level->Init();
        m_gameLevels.emplace_back(level);
    }
    if (m_gameLevels.empty()) {
        platform::Log::Error("GameLevelManager has no city levels");
        return;
    }
    // A city at level 2 unlocks the cards of levels 0, 1 and 2. The second test covers a city
    // level beyond the last one defined.
    for (int level = 0; level <= CityLevel() && level < LevelCount(); ++level)
        UnlockCardsOf(level);
    UpdateLevel();
}

void GameLevelManager::UnlockCardsOf(int level) const {
    const GameLevel* data = GetLevel(level);
    if (data != nullptr && CardManager::Instance != nullptr)
        CardManager::Instance->UnlockCards(data->m_levelCards);
}

GameLevel* GameLevelManager::GetLevel(int level) const {
    if (level < 0 || level >= LevelCount())
        return nullptr;
    return m_gameLevels[static_cast<size_t>(level)].Get();
}

GameLevel* GameLevelManager::GetCurrentLevel() const {
    return GetLevel(CityLevel());
}

GameLevel* GameLevelManager::GetNextLevel() const {
    return GetLevel(CityLevel() + 1);
}

void GameLevelManager::UpdateLevel() {
    Init();
    if (OnUpdateLevel.Count() == 0 || m_gameLevels.empty())
        return;
    // Clamped, unlike GetNextLevel: with levels 0 to 6 and the city at 6, the threshold sent is
    // that of level 6 itself.
    const GameLevel* next = GetLevel(std::min(CityLevel() + 1, LevelCount() - 1));
    const GameLevel* current = GetCurrentLevel();
    OnUpdateLevel.Raise(CityPopulation(), next != nullptr ? next->m_numCars : 0,
                        current != nullptr ? current->m_name : std::string());
}

// Keeps the last match instead of stopping at the first miss, so the thresholds need not ascend.
// With thresholds 0, 10, 25 and 50, a population of 30 gives level 2.
int GameLevelManager::GetTargetLevel() const {
    const int population = CityPopulation();
    int target = 0;
    for (int i = 0; i < LevelCount(); ++i) {
        if (const GameLevel* level = GetLevel(i); level != nullptr && level->m_numCars <= population)
            target = i;
    }
    return target;
}

// A next threshold of 25 gives 7 for a population of 18, and -2 for 27.
int GameLevelManager::CitizensUntilNextLvl() const {
    const GameLevel* next = GetNextLevel();
    return next != nullptr ? next->m_numCars - CityPopulation() : 0;
}

// Scans upward, so a card listed by two levels reports the threshold of the lower one.
int GameLevelManager::PopulationForCard(EntityType type) const {
    for (int i = 0; i < LevelCount(); ++i) {
        const GameLevel* level = GetLevel(i);
        if (level != nullptr && std::ranges::find(level->m_levelCards, type) != level->m_levelCards.end())
            return level->m_numCars;
    }
    return 0;
}

void GameLevelManager::VehicleEnteredCity() {
    Init();
    if (Game::Instance == nullptr)
        return;
    const int target = GetTargetLevel();
    // Read before SetGameLvl overwrites it: the dialog and the unlocking loop below still need the
    // old level.
    const int lastLevel = CityLevel();
    if (target > lastLevel) {
        Game::Instance->SetGameLvl(target);
        if (Analytics::Instance != nullptr)
            Analytics::Instance->LevelUp();
        // A level without m_showDialog is reached silently: its cards unlock, but no dialog
        // closes, so no fireworks follow.
        if (GameLevel* reached = GetLevel(target); reached != nullptr && reached->m_showDialog) {
            if (target > kLastLevelUpDialogLevel) {
                if (DialogGameFinished::Instance != nullptr)
                    DialogGameFinished::Instance->Show();
            } else {
                DialogLevelUp::Show(reached, GetLevel(lastLevel), GetLevel(target + 1));
            }
        }
        // A jump over several levels unlocks what each of them brings, not only the last.
        for (int level = lastLevel + 1; level <= target; ++level)
            UnlockCardsOf(level);
    } else {
        // Also taken when the population has dropped: with the city at level 4 and a target of 3,
        // the stored level stays 4.
        if (GoalManager::Instance == nullptr || !GoalManager::Instance->IsTutorial())
            DialogPopulation::Show(true);
        UnlockCardsOf(target);
    }
    UpdateLevel();
}

void GameLevelManager::PlayCityLevelUpFireworks() {
    StartFireworks(true);
}

void GameLevelManager::PlayExpansionFireworks() {
    StartFireworks(false);
}

void GameLevelManager::StartFireworks(bool doPlayCheering) {
    if (!IsActiveAndEnabled())
        return;
    // m_fireworks tracks a single show, so a new one cuts the old one short, and the steps the old
    // one had left, its CommuteManager call included, do not run.
    StopRoutine(m_fireworks);
    m_fireworks = StartRoutine(ExplosionSequence(doPlayCheering));
}

void GameLevelManager::Reset() {
    StopRoutine(m_fireworks);
    m_fireworks = {};
}

void GameLevelManager::PlayCheering() {
    AudioManager::SoundPlay(AudioType::Cheering);
    Cheered.Raise();
}

platform::Routine GameLevelManager::ExplosionSequence(bool doPlayCheering) {
    // Weak handles: a building demolished during the show is skipped, never read.
    std::vector<platform::Ref<Building>> buildings;
    if (Map::Instance != nullptr)
        buildings = Map::Instance->CommuteBuildings();
    // The fraction is cut off: at 0.3 per building, 25 buildings give 7 fireworks and 3 give none.
    int count = static_cast<int>(static_cast<float>(buildings.size()) * m_fireworksPerBuilding);
    const double cheerTime = platform::Time::ScaledTimeAsDouble() + kCheerDelay;
    // An expansion show counts as cheered from the start, which skips both places that cheer.
    bool cheered = !doPlayCheering;
    while (count > 0 && !buildings.empty()) {
        co_await platform::Seconds{platform::Random::Range(m_fireworksMinInterval, m_fireworksMaxInterval)};
        const auto index =
            static_cast<size_t>(platform::Random::Range(0, static_cast<int>(buildings.size())));
        // Resolved after the wait, since the building may have gone meanwhile. A missing one still
        // uses up one of the count.
        if (Building* building = buildings[index].Get()) {
            const platform::Vector3 position = building->GetTransform()->Position();
            if (ParticlesManager::Instance != nullptr)
                ParticlesManager::Instance->PlayFireworks(position);
            FireworkLaunched.Raise(position);
        }
        // Removal lets a building fire at most once per show. With m_fireworksPerBuilding above 1
        // the list runs out before the count does.
        buildings.erase(buildings.begin() + static_cast<std::ptrdiff_t>(index));
        if (!cheered && platform::Time::ScaledTimeAsDouble() >= cheerTime) {
            PlayCheering();
            cheered = true;
        }
        --count;
    }
    // The show was too short to reach the cheer. If it ends 0.7 seconds in, the cheer waits 1.3
    // and the next wait is 4.7, so the callback still comes 6 seconds after the last firework.
    if (!cheered) {
        const double untilCheer = cheerTime - platform::Time::ScaledTimeAsDouble();
        if (untilCheer > 0.0)
            co_await platform::Seconds{untilCheer};
        PlayCheering();
        co_await platform::Seconds{std::max(0.0, kVehicleCallbackDelay - std::max(0.0, untilCheer))};
    } else {
        co_await platform::Seconds{kVehicleCallbackDelay};
    }
    if (CommuteManager::Instance != nullptr)
        CommuteManager::Instance->VehicleEnteredCity();
    FireworksEnded.Raise();
}
