#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingLevel.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIShop.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"

#include <string>

#include <gtest/gtest.h>

namespace status_test {

// A city past its tutorial in which buildings are landed on free tiles and the status dialog opened on them.
class BuildingStatusFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(DialogBuildingStatus::Instance, nullptr);
    }

    Building* Place(EntityType type) {
        Building* building = Building::Spawn(type, 0, 1, false);
        if (building != nullptr) {
            // The first landing is paid for, so the player is handed its price first.
            const BuildingLevel::Cost& price = building->m_buildingLevel->m_cost;
            UIShop::Instance->AddCards(type, price.m_priceCards);
            Currency::Instance->SetCoins(Currency::Instance->Coins() + price.m_priceCoins, true);
            building->MoveToVacant();
            building->SetLanded(Landing::Landed, Motion::Instant);
            m_scenario.RunFrames(30);
        }
        return building;
    }

    // A cottage at level 2, whose next level is the first of a house to take a card.
    Building* PlaceCottageAtLevel2() {
        Building* building = Place(EntityType::House1);
        if (building != nullptr) {
            m_scenario.RunFrameCalling([building] { building->Upgrade(); });
            m_scenario.RunFrames(30);
        }
        return building;
    }

    void Open(Building* building) {
        m_scenario.RunFrameCalling([building] { DialogBuildingStatus::Instance->Show(building); });
        m_scenario.RunFrames(5);
    }

    void OpenFirstLand(Building* building) {
        m_scenario.RunFrameCalling([building] { DialogBuildingStatus::Instance->ShowFirstLand(building); });
        m_scenario.RunFrames(5);
    }

    // Cards and coins held, exactly.
    static void Hold(EntityType type, int cards, int coins) {
        UIShop::Instance->SpendCards(type, UIShop::Instance->GetCardCount(type));
        UIShop::Instance->AddCards(type, cards);
        Currency::Instance->SetCoins(coins, true);
    }

    static DialogBuildingStatus& Dialog() { return *DialogBuildingStatus::Instance; }
    static bool IsOpen() { return UIController::Instance->IsTopDialog("DialogBuildingStatus"); }
    static std::string TextOf(const platform::Ref<platform::Text>& text) {
        return text ? text->GetText() : std::string("<none>");
    }

    menutest::MenuScenario m_scenario;
};

} // namespace status_test
