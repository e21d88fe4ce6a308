#include "dialogs/DialogCarAsk.h"

#include "buildings/DialogOpenerPort.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

namespace {

// A city past its tutorial with one uncommon citizen's car standing at the gate (150 coins to welcome).
class DialogCarAskTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
        spawner.ClearAll();
        ASSERT_EQ(spawner.Spawn(EntityType::Citizen1_1, true), 0);
        m_scenario.RunFrames(5);
        m_car = spawner.FrontOfQueue();
        ASSERT_NE(m_car, nullptr);
    }

    menutest::MenuScenario m_scenario;
    Vehicle* m_car = nullptr;
};

TEST_F(DialogCarAskTest, ATapOnTheFrontCarWelcomesTheCitizenWhenTheCoinsSuffice) {
    Currency::Instance->SetCoins(149, true);
    EXPECT_EQ(DialogCarAsk::Show(*m_car), DialogCarAsk::Answer::TooDear);
    EXPECT_EQ(m_car->m_driveType, Vehicle::DriveType::QueueCommute) << "still waiting at the gate";
    EXPECT_EQ(SpawnerCitizenVehicles::Instance->NumQueuedCars(), 1);

    Currency::Instance->SetCoins(1000, true);
    m_scenario.RunFrameCalling(
        [this] { DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, *m_car); });
    EXPECT_EQ(m_car->m_driveType, Vehicle::DriveType::Commute) << "the citizen drives into the city";
    EXPECT_EQ(SpawnerCitizenVehicles::Instance->NumQueuedCars(), 0);
    EXPECT_EQ(Currency::Instance->Coins(), 850);
    EXPECT_EQ(DialogCarAsk::Show(*m_car), DialogCarAsk::Answer::NotACitizen)
        << "a commuter is not asked again";
}

} // namespace
