#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/UIShop.h"
#include "map/Map.h"
#include "progression/Currency.h"
#include "support/Scenario.h"

#include <gtest/gtest.h>

namespace scenario {

// A level 1 house bought from the shop and placed at `tile` as the player does: a card and its coins
// given, the house moved there and the placement confirmed, then 90 frames for it to settle. The house at
// `tile` afterwards, or null.
inline Building* PlaceHouse(Scenario& scenario, Vector2i tile) {
    scenario.RunFrameCalling([tile] {
        UIShop::Instance->AddCards(EntityType::House1, 1);
        Currency::Instance->SetCoins(Currency::Instance->Coins() + 100, true);
        BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
        Building* house = BuildingPlacement::Instance->SelectedBuildingForEdit();
        ASSERT_NE(house, nullptr);
        house->Move(tile);
    });
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    scenario.RunFrames(90);
    return Map::Instance->GetBuilding(tile);
}

} // namespace scenario
