/*
 * Forwards a building's requests to the camera, audio, particles, goals, shop, wallet, session and
 * analytics, and keeps no state of its own. Calls that go through a singleton pointer test it
 * first, then either do nothing or return a fallback, so callers need no null checks. The session
 * and the two ports are reached through Current() and Get() without such a test. The landing
 * charge is the one sequence with an order to it: affordability is checked, then coins are spent,
 * then cards are taken.
 */
#include "buildings/BuildingServices.h"

#include "buildings/Building.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/BuildingStatusPort.h"
#include "buildings/Resource.h"
#include "buildings/ShopPort.h"
#include "core/AudioManager.h"
#include "core/GameContext.h"
#include "core/Session.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "render/ParticlesManager.h"
#include "services/Analytics.h"

// Without a game context nothing counts as loading, so code such as Building::SetPowerLevel then
// treats a restored power supply as a live event.
bool BuildingServices::IsSessionLoading() {
    return GameContext::Instance != nullptr && GameContext::Instance->IsLoading();
}

bool BuildingServices::IsTitleScreenOrIntro() {
    return Session::Current().IsTitleScreen() || Session::Current().IsGameIntro();
}

bool BuildingServices::IsBuildingEditMode() {
    return BuildingPlacement::Instance != nullptr && BuildingPlacement::Instance->IsEditMode();
}

// 0 is also the answer when no placement controller exists, so the building then looks as it does
// with no pre-selection progress.
float BuildingServices::PreSelectLerp(const Building& building) {
    return BuildingPlacement::Instance != nullptr ? BuildingPlacement::Instance->GetPreSelectLerp(&building)
                                                  : 0.0f;
}

platform::Ease BuildingServices::QuakeEasing() {
    return BuildingPlacement::Instance != nullptr ? BuildingPlacement::Instance->m_quakeEasing
                                                  : platform::Ease::CubicEaseOut;
}

void BuildingServices::PlayMoveBuildingSound() {
    AudioManager::SoundPlay(AudioType::MoveBuilding);
}

void BuildingServices::PlayPlacementParticles(Building& building) {
    // The burst rises from the footprint overlay, which a building without one (tests) lacks.
    const platform::GameObject* footprint = building.GridObject();
    if (ParticlesManager::Instance != nullptr && footprint != nullptr) {
        ParticlesManager::Instance->PlayPlacementParticles(*footprint, building.TileSize(),
                                                           building.GetTransform()->Position());
    }
}

// The distance comes from a static camera function, so it needs no camera instance, unlike the two
// look position calls below.
float BuildingServices::IdealLookDistance(int tileSizeX, int tileSizeY) {
    return CameraController::GetIdealLookDistance(Vector2i{tileSizeX, tileSizeY});
}

// On false, lookPos is left as the caller passed it, so test the result before reading it.
bool BuildingServices::CameraGroundLookPos(platform::Vector3& lookPos) {
    if (CameraController::Instance == nullptr) {
        return false;
    }
    lookPos = CameraController::Instance->GroundLookPos();
    return true;
}

// Without a camera the position is dropped, not kept for a camera created later.
void BuildingServices::SetCameraGroundLookPos(platform::Vector3 lookPos) {
    if (CameraController::Instance != nullptr) {
        CameraController::Instance->SetGroundLookPos(lookPos);
    }
}

// The fallback reads a default-constructed SuperchargeSettings, so the default risk is written
// once, in that struct, and cannot drift from a copy here.
float BuildingServices::MinimumSuperchargeRisk() {
    return Resource::Instance != nullptr ? Resource::Instance->m_superchargeSettings.RiskOfFailureMin
                                         : Resource::SuperchargeSettings{}.RiskOfFailureMin;
}

void BuildingServices::UpdateSupplyAndDemand() {
    if (Resource::Instance != nullptr) {
        Resource::Instance->UpdateSupplyAndDemand(false);
    }
}

void BuildingServices::MarkSavePending() {
    Session::Current().Save();
}

// The fallback colours here and below are 8-bit channels with alpha 0. They are used only while no
// building database exists; otherwise its fields decide, so a change to these numbers does not
// show in a game with a database.
platform::Color BuildingServices::WindowsPowerOn() {
    return BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->m_windowsPowerOn
                                                 : platform::Color32(187, 228, 228, 0);
}

platform::Color BuildingServices::WindowsPowerOff() {
    return BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->m_windowsPowerOff
                                                 : platform::Color32(61, 74, 74, 0);
}

platform::Color BuildingServices::LightsPowerOn() {
    return BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->m_lightsPowerOn
                                                 : platform::Color32(245, 209, 120, 0);
}

platform::Color BuildingServices::LightsPowerOff() {
    return BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->m_lightsPowerOff
                                                 : platform::Color32(96, 82, 47, 0);
}

// This fallback differs from the colours above in its alpha: 170 of 255, about two thirds, over
// black.
platform::Color BuildingServices::NonCardTintDuringEdit() {
    return BuildingDatabase::Instance != nullptr ? BuildingDatabase::Instance->m_nonCardTintDuringEdit
                                                 : platform::Color32(0, 0, 0, 170);
}

// The three goal relays pass the building's address, and without a goal manager the event is lost,
// not queued.
void BuildingServices::RelayCreate(Building& building) {
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnCreateBuilding(&building);
    }
}

void BuildingServices::RelayMove(Building& building) {
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnMoveBuilding(&building);
    }
}

void BuildingServices::RelayDrop(Building& building) {
    if (GoalManager::Instance != nullptr) {
        GoalManager::Instance->OnDropBuilding(&building);
    }
}

// A price of 0 or less is free and its store is not even asked. With 3 cards and 500 coins asked,
// holding 3 cards and 499 coins gives false, since both halves must hold. Nothing is spent here.
bool BuildingServices::CanAffordFirstLanding(EntityType type, int priceCards, int priceCoins) {
    const bool cards = priceCards <= 0 || ShopPort::Get().HasCards(type, priceCards);
    // Without a wallet any coin price counts as affordable, and ChargeFirstLanding skips the coin
    // step to match.
    const bool coins =
        priceCoins <= 0 || Currency::Instance == nullptr || Currency::Instance->Coins() >= priceCoins;
    return cards && coins;
}

bool BuildingServices::ChargeFirstLanding(EntityType type, int priceCards, int priceCoins) {
    // Both are checked before either is taken, so a shortfall of one never costs the other.
    if (!CanAffordFirstLanding(type, priceCards, priceCoins)) {
        return false;
    }
    // Coins go first because TrySpend can still refuse. Returning here leaves the cards untouched,
    // whereas taking cards first would need a refund.
    if (priceCoins > 0 && Currency::Instance != nullptr &&
        !Currency::Instance->TrySpend(CurrencyType::Coins, priceCoins, "building_create")) {
        return false;
    }
    // Cards are taken by adding a negative amount: a price of 3 adds -3. The guard matters,
    // because a negative price would otherwise hand out cards.
    if (priceCards > 0) {
        ShopPort::Get().AddCards(type, -priceCards);
    }
    return true;
}

// The port's default ShowFirstLand is empty, so the choice appears only where an implementation
// overrides it.
void BuildingServices::ShowFirstLandingChoice(Building& building) {
    BuildingStatusPort::Get().ShowFirstLand(&building);
}

void BuildingServices::ReportCreated(EntityType type) {
    if (Analytics::Instance != nullptr) {
        Analytics::Instance->BuildingCreate(platform::EnumToString(type));
    }
}
