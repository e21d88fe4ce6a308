#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingLevel.h"
#include "dialogs/UIShop.h"
#include "progression/Currency.h"

namespace scenario {

// A level 1 building of `type` paid for (its cards and coins given first) and landed at once on the first
// vacant land; not yet settled by a frame.
inline Building* LandOnVacantTile(EntityType type) {
    Building* building = Building::Spawn(type, 0, 1, false);
    const BuildingLevel::Cost& price = building->m_buildingLevel->m_cost;
    UIShop::Instance->AddCards(type, price.m_priceCards);
    Currency::Instance->SetCoins(Currency::Instance->Coins() + price.m_priceCoins, true);
    building->MoveToVacant();
    building->SetLanded(Landing::Landed, Motion::Instant);
    return building;
}

} // namespace scenario
