#pragma once

#include "core/EntityType.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

#include <string_view>

class Building;

// A building's calls into the other subsystems, gathered in one place. Each answers sensibly while its
// subsystem's singleton does not exist, so buildings are tested on a bare map.
struct BuildingServices {
    // The game controller's lift height of a dropped building, which scales the neighbourhood shake.
    static constexpr float kControllerLiftBuildingDistance = 3.0f;

    static bool IsSessionLoading();
    static bool IsTitleScreenOrIntro();
    static bool IsBuildingEditMode();
    static float PreSelectLerp(const Building& building);
    static platform::Ease QuakeEasing();
    static void PlayMoveBuildingSound();
    static void PlayPlacementParticles(Building& building);
    static float IdealLookDistance(int tileSizeX, int tileSizeY);
    // Where the camera's view centre meets the ground, or null without a camera.
    static bool CameraGroundLookPos(platform::Vector3& lookPos);
    static void SetCameraGroundLookPos(platform::Vector3 lookPos);
    static float MinimumSuperchargeRisk();
    static void UpdateSupplyAndDemand();
    static void MarkSavePending();
    static platform::Color WindowsPowerOn();
    static platform::Color WindowsPowerOff();
    static platform::Color LightsPowerOn();
    static platform::Color LightsPowerOff();
    static platform::Color NonCardTintDuringEdit();

    // Task, shop, currency, dialog and analytics relays of a landing.
    static void RelayCreate(Building& building);
    static void RelayMove(Building& building);
    static void RelayDrop(Building& building);
    // Whether the wallet and the card inventory hold the price of a first landing.
    static bool CanAffordFirstLanding(EntityType type, int priceCards, int priceCoins);
    // Spends the cards and coins of the building's first landing, all or nothing; false when short.
    static bool ChargeFirstLanding(EntityType type, int priceCards, int priceCoins);
    static void ShowFirstLandingChoice(Building& building);
    static void ReportCreated(EntityType type);
};
