#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "map/Map.h"
#include "progression/Currency.h"
#include "support/Scenario.h"

#include <gtest/gtest.h>

namespace scenario {

// Inside a frame: a level 1 house card and `coins` more given, and the house taken from the shop into the
// placement tool. The house in hand, or null.
inline Building* TakeHouseFromShop(int coins) {
    UIShop::Instance->AddCards(EntityType::House1, 1);
    Currency::Instance->SetCoins(Currency::Instance->Coins() + coins, true);
    BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
    return BuildingPlacement::Instance->SelectedBuildingForEdit();
}

// A level 1 house bought from the shop and placed at `tile` as the player does: a card and its coins
// given, the house moved there and the placement confirmed, then 90 frames for it to settle. The house at
// `tile` afterwards, or null.
inline Building* PlaceHouse(Scenario& scenario, Vector2i tile) {
    scenario.RunFrameCalling([tile] {
        Building* house = TakeHouseFromShop(100);
        ASSERT_NE(house, nullptr);
        house->Move(tile);
    });
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    scenario.RunFrames(90);
    return Map::Instance->GetBuilding(tile);
}

} // namespace scenario
