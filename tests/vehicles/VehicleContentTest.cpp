/*
 * Installs the vehicle table into a fresh engine and checks the resulting database as a whole,
 * then record by record. The log is examined first, since loading problems are reported there;
 * after that come the four rarity pools, and finally each type in Entity::VehicleTypes, which must
 * carry either citizen or delivery data with its name, icon and meshes.
 */
#include "content/vehicles/VehicleTable.h"
#include "core/Entity.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/text/EnumNames.h"
#include "vehicles/CitizenData.h"
#include "vehicles/DeliveryData.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleDatabase.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(VehicleContentTest, EveryShippedVehicleLoadsCompleteAndWithoutAComplaint) {
    platform::Engine engine;
    platform::Log::SetConsoleEnabled(false);
    // The capture has to exist before the install, or the messages written while loading would be
    // missed.
    platform::LogCapture log;
    VehicleDatabase* database = VehicleTable::Install();
    platform::Log::SetConsoleEnabled(true);
    ASSERT_EQ(VehicleDatabase::Instance, database);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u);
    EXPECT_TRUE(log.ContainsPrefix("Vehicle types (130):  [250:DeliveryTruckReward1] [251:"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info,
                             "Citizen pools (4):  [Rarity0:85] [Rarity1:20] [Rarity2:10] [Rarity3:5]"));

    // The pools add up to 120 of the 130 types.
    const size_t expectedPool[4] = {85, 20, 10, 5};
    for (int rarity = 0; rarity < 4; ++rarity) {
        const CitizenRarityData* pool = database->GetCitizenRarityData(static_cast<EntityRarity>(rarity));
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->m_citizenVehicles.size(), expectedPool[rarity]);
        EXPECT_GT(pool->m_waitTimeAtGate.Seconds(), 0.0f);
        EXPECT_GT(pool->m_resourceDemand.m_foodRequirement, 0);
    }
    std::set<std::string> names;
    for (EntityType type : Entity::VehicleTypes) {
        const VehicleData* data = database->FindVehicleData(type);
        ASSERT_NE(data, nullptr) << platform::EnumToString(type);
        if (const CitizenData* citizen = data->GetCitizenData()) {
            EXPECT_FALSE(citizen->m_name.empty());
            // insert() reports false in second when the name is already in the set, so names must
            // be unique across all pools.
            EXPECT_TRUE(names.insert(citizen->m_name).second) << "two citizens named " << citizen->m_name;
            EXPECT_TRUE(Entity::IsCardBuilding(citizen->m_favouriteThing)) << citizen->m_name;
            EXPECT_GE(citizen->m_favouritesRequired, 1);
            EXPECT_NE(citizen->m_icon, nullptr);
            EXPECT_NE(citizen->m_vehicleMesh, nullptr);
            EXPECT_NE(citizen->m_citizenMesh, nullptr);
            // The pool a citizen sits in must agree with the rarity derived from its type.
            EXPECT_EQ(citizen->GetCitizenRarityData()->m_entityRarity, Entity::GetCarRarityType(type));
        } else {
            const DeliveryData* delivery = data->GetDeliveryData();
            ASSERT_NE(delivery, nullptr) << platform::EnumToString(type);
            EXPECT_FALSE(delivery->m_name.empty());
            EXPECT_NE(delivery->m_icon, nullptr);
            EXPECT_NE(delivery->m_vehicleMesh, nullptr);
        }
    }
}

} // namespace
