#include "services/Analytics.h"

#include "core/CurrentBundleVersion.h"
#include "core/Game.h"
#include "core/GameTime.h"
#include "core/TimeString.h"
#include "map/Map.h"
#include "platform/scene/Log.h"
#include "platform/scene/SingletonGuard.h"
#include "platform/scene/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/text/Format.h"
#include "services/CloudTime.h"
#include "vehicles/SpawnerAutoDeliveries.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/SpawnerRewardDeliveries.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr std::string_view kIntroScene = "game_intro";

std::optional<platform::DateTime> StoredLastGameEnd() {
    const std::string text = platform::PlayerPrefs::GetString(Analytics::PrefsLastGameEndUTC);
    int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return platform::DateTime::FromBinary(binary);
}

} // namespace

Analytics::Event::Event(std::string id) : Id(std::move(id)) {
    Set("game_version", std::string(CurrentBundleVersion::version));
}

void Analytics::Event::Set(std::string_view name, Value value) {
    for (auto& [key, existing] : Parameters) {
        if (key == name) {
            existing = std::move(value);
            return;
        }
    }
    Parameters.emplace_back(std::string(name), std::move(value));
}

const Analytics::Value* Analytics::Event::Find(std::string_view name) const {
    for (const auto& [key, value] : Parameters) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

void Analytics::Awake() {
    platform::SingletonGuard::Claim(Instance, this, "Analytics");
}

void Analytics::OnDestroy() {
    platform::SingletonGuard::Release(Instance, this);
}

int Analytics::CityPlayTimeSecs() {
    return GameTime::Instance != nullptr ? static_cast<int>(GameTime::Instance->CityPlayTime()) : 0;
}

int Analytics::CityLifeTimeSecs() {
    return GameTime::Instance != nullptr ? static_cast<int>(GameTime::Instance->CityLifeTime()) : 0;
}

int Analytics::GameLevel() {
    return Game::Instance != nullptr ? Game::Instance->GameLvl() : 0;
}

int Analytics::CityPopulation() {
    return Map::Instance != nullptr ? Map::Instance->GetCityPopulation() : 0;
}

void Analytics::Send(Event event) {
    m_sent.push_back(std::move(event));
    ++EventCount;
}

void Analytics::SendInUserGame(Event event) {
    if (InUserGame()) {
        Send(std::move(event));
    }
}

void Analytics::FirstInteraction() {
    if (m_hadFirstInteraction) {
        return;
    }
    m_hadFirstInteraction = true;
    Send(Event("first_interaction"));
}

void Analytics::TutorialStart() {
    Send(Event("tutorial_start"));
}

void Analytics::TutorialStep(int step) {
    Event event("tutorial_step");
    event.Set("step_index", step);
    event.Set("city_play_time", CityPlayTimeSecs());
    event.Set("city_life_time", CityLifeTimeSecs());
    Send(std::move(event));
}

void Analytics::TutorialComplete() {
    Event event("tutorial_complete");
    event.Set("city_play_time", CityPlayTimeSecs());
    event.Set("city_life_time", CityLifeTimeSecs());
    Send(std::move(event));
}

void Analytics::CutsceneStart() {
    Event event("cutscene_start");
    event.Set("scene_name", std::string(kIntroScene));
    Send(std::move(event));
}

void Analytics::CutsceneSkip() {
    Event event("cutscene_skip");
    event.Set("scene_name", std::string(kIntroScene));
    Send(std::move(event));
}

void Analytics::GameStart() {
    m_gameStartUtc = CloudTime::UtcTime();
    m_gameStartLvl = GameLevel();
    const std::optional<platform::DateTime> lastEnd = StoredLastGameEnd();
    const int sinceLastGame = lastEnd ? static_cast<int>(m_gameStartUtc.SecondsSince(*lastEnd)) : 0;
    Event event("game_start");
    event.Set("game_slot", static_cast<int>(Game::State.SaveSlot()));
    event.Set("time_since_last_game", sinceLastGame);
    Send(std::move(event));
}

void Analytics::GameOver() {
    if (!InUserGame()) {
        return;
    }
    m_gameStartLvl = -1;
    const int games = platform::PlayerPrefs::GetInt(PrefsGlobalGameCount) + 1;
    const int session =
        GameTime::Instance != nullptr ? static_cast<int>(GameTime::Instance->SessionPlayTime()) : 0;
    const int total = games == 1 ? session : platform::PlayerPrefs::GetInt(PrefsGlobalPlayTime) + session;
    const float sinceStart = std::max(platform::Time::RealtimeSinceStartup(), 1.0f);
    Event event("game_over");
    event.Set("game_play_time", session);
    event.Set("game_level", GameLevel());
    event.Set("events_per_hour",
              static_cast<int>(std::ceil(static_cast<float>(EventCount) * 3600.0f / sinceStart)));
    event.Set("reward_delivery", RewardDeliveryState());
    event.Set("auto_delivery", SpawnerAutoDeliveries::Instance != nullptr
                                   ? SpawnerAutoDeliveries::Instance->ArrivedCount()
                                   : 0);
    event.Set("citizens_queued", SpawnerCitizenVehicles::Instance != nullptr
                                     ? SpawnerCitizenVehicles::Instance->NumQueuedCars()
                                     : 0);
    event.Set("citizens_needing", CitizensNeedingBuildings());
    event.Set("population", CityPopulation());
    event.Set("disconnected", DisconnectedCommuteBuildings());
    Send(std::move(event));
    const platform::DateTime end = m_gameStartUtc.AddSeconds(session);
    platform::PlayerPrefs::SetString(PrefsLastGameEndUTC, std::to_string(end.ToBinary()));
    platform::PlayerPrefs::SetInt(PrefsGlobalPlayTime, total);
    platform::PlayerPrefs::SetInt(PrefsGlobalGameCount, games);
}

std::string Analytics::RewardDeliveryState() {
    const SpawnerRewardDeliveries* spawner = SpawnerRewardDeliveries::Instance;
    if (spawner == nullptr) {
        return "none";
    }
    if (spawner->GetSpawnedSlot() >= 0) {
        return "unopened";
    }
    if (spawner->IsDeliveryEnRoute()) {
        return "enroute";
    }
    for (int slot = 0; slot < SpawnerRewardDeliveries::kNumSlots; ++slot) {
        if (spawner->GetSlotType(slot) != EntityType::None) {
            return "unrequested";
        }
    }
    return "none";
}

int Analytics::CitizensNeedingBuildings() {
    if (Map::Instance == nullptr) {
        return 0;
    }
    int count = 0;
    for (const auto& vehicle : Map::Instance->AllVehicles()) {
        if (vehicle && vehicle->m_driveType == Vehicle::DriveType::Commute &&
            (vehicle->m_buildSpawnIdWork < 0 || vehicle->m_buildSpawnIdRest < 0 ||
             vehicle->m_buildSpawnIdPlay < 0)) {
            ++count;
        }
    }
    return count;
}

int Analytics::DisconnectedCommuteBuildings() {
    if (Map::Instance == nullptr) {
        return 0;
    }
    int count = 0;
    for (const auto& building : Map::Instance->CommuteBuildings()) {
        if (building && !building->IsConnectedToCity) {
            ++count;
        }
    }
    return count;
}

void Analytics::GameTimeout() {
    Send(Event("game_timeout"));
}

void Analytics::GameDelete(int gameSlot) {
    Event event("game_delete");
    event.Set("game_slot", gameSlot);
    Send(std::move(event));
}

void Analytics::LevelUp() {
    if (!InUserGame()) {
        return;
    }
    platform::Log::Warning(
        platform::Format("[ANALYTICS] LevelUp:  CityLevel=[{0}]  CityPlayTime=[{1}]  CityLifeTime=[{2}]",
                         GameLevel(), TimeString::Clock(CityPlayTimeSecs(), ClockType::XDaysIfNonZero_HHMMSS),
                         TimeString::Clock(CityLifeTimeSecs(), ClockType::XDaysIfNonZero_HHMMSS)));
    Event event("level_up");
    event.Set("new_level_index", GameLevel());
    event.Set("city_play_time", CityPlayTimeSecs());
    event.Set("city_life_time", CityLifeTimeSecs());
    Send(std::move(event));
}

void Analytics::GoalComplete(const GoalId& goalId) {
    Event event("goal_complete");
    event.Set("goal_level", goalId.Level);
    event.Set("goal_bucket", goalId.Bucket);
    event.Set("goal_index", goalId.Index);
    SendInUserGame(std::move(event));
}

void Analytics::BuildingCreate(std::string_view buildingType) {
    Event event("building_create");
    event.Set("building_type", std::string(buildingType));
    SendInUserGame(std::move(event));
}

void Analytics::BuildingUpgrade(std::string_view buildingType, int buildingLevel) {
    Event event("building_upgrade");
    event.Set("building_type", std::string(buildingType));
    event.Set("building_level", buildingLevel);
    SendInUserGame(std::move(event));
}

void Analytics::BuildingDestroy(std::string_view buildingType) {
    Event event("building_destroy");
    event.Set("building_type", std::string(buildingType));
    SendInUserGame(std::move(event));
}

void Analytics::RoadEdit() {
    SendInUserGame(Event("road_edit"));
}

void Analytics::MapExpansion() {
    SendInUserGame(Event("map_expansion"));
}

void Analytics::CitizenEnter() {
    Event event("citizen_enter");
    event.Set("new_population", CityPopulation());
    SendInUserGame(std::move(event));
}

void Analytics::CitizenUnhappy() {
    SendInUserGame(Event("citizen_unhappy"));
}

void Analytics::CitizenLeave() {
    Event event("citizen_leave");
    event.Set("new_population", CityPopulation());
    SendInUserGame(std::move(event));
}

void Analytics::CitizenEvict() {
    Event event("citizen_evict");
    event.Set("new_population", CityPopulation());
    SendInUserGame(std::move(event));
}

void Analytics::SpendStandardCurrency(int spent, int remaining, std::string_view reason) {
    Event event("spend_standard_currency");
    event.Set("spent", spent);
    event.Set("remaining", remaining);
    event.Set("reason", std::string(reason));
    event.Set("game_level", GameLevel());
    SendInUserGame(std::move(event));
}

void Analytics::SpendPremiumCurrency(int spent, int remaining, std::string_view reason) {
    Event event("spend_premium_currency");
    event.Set("spent", spent);
    event.Set("remaining", remaining);
    event.Set("reason", std::string(reason));
    event.Set("game_level", GameLevel());
    SendInUserGame(std::move(event));
}

void Analytics::UfoStart() {
    SendInUserGame(Event("ufo_start"));
}

void Analytics::UfoEnd(bool defeated) {
    Event event("ufo_end");
    event.Set("defeated", defeated);
    SendInUserGame(std::move(event));
}

void Analytics::DeliveryRequest(EntityType deliveryType) {
    Event event("delivery_request");
    event.Set("delivery_type", deliveryType);
    event.Set("game_level", GameLevel());
    SendInUserGame(std::move(event));
}

void Analytics::DeliverySpeedUp(EntityType deliveryType) {
    Event event("delivery_speedup");
    event.Set("delivery_type", deliveryType);
    event.Set("game_level", GameLevel());
    SendInUserGame(std::move(event));
}

void Analytics::DeliveryOpen(EntityType deliveryType) {
    Event event("delivery_open");
    event.Set("delivery_type", deliveryType);
    event.Set("game_level", GameLevel());
    SendInUserGame(std::move(event));
}

void Analytics::SuperchargeStart(std::string_view buildingType) {
    Event event("supercharge_start");
    event.Set("building_type", std::string(buildingType));
    SendInUserGame(std::move(event));
}

void Analytics::SuperchargeEnd(std::string_view buildingType, bool success) {
    Event event("supercharge_end");
    event.Set("building_type", std::string(buildingType));
    event.Set("success", success);
    SendInUserGame(std::move(event));
}
