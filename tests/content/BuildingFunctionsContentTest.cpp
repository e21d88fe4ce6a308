/*
 * Checks which buildings get a function component from their content and how it is filled in. The
 * airport is attached at levels 1 to 3 and must come with a runway, an info row and a plane that
 * can be instantiated; a house must get no function at all.
 */
#include "content/buildings/BuildingFunctionsContent.h"

#include "buildings/AirportFunction.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "vehicles/Airplane.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;

TEST(BuildingFunctionsContentTest, TheAirportGetsItsPlaneServiceAndEachLevelItsInfoRow) {
    platform::Engine engine;
    // Registered before the first Attach, so that the airport's plane prefab has a template behind
    // it when it is instantiated below.
    BuildingFunctionsContent::RegisterTemplates();
    std::set<std::string> values;
    for (int level = 1; level <= 3; ++level) {
        GameObject* root = GameObject::Create("Airport");
        BuildingFunctionsContent::Attach(*root, EntityType::Service3, level, 2.85f, 2.85f);
        const AirportFunction* airport = root->GetComponent<AirportFunction>();
        ASSERT_NE(airport, nullptr);
        ASSERT_NE(airport->m_runwayStart.Get(), nullptr);
        ASSERT_NE(airport->m_runwayEnd.Get(), nullptr);
        // The runway leads towards positive x, so swapping its two ends would fail here.
        EXPECT_LT(airport->RunwayStartPosition().x, airport->RunwayEndPosition().x);
        EXPECT_FALSE(airport->m_upgradeInfo1Title.empty());
        // A set drops duplicates, so it reaches a size of 3 only if no two levels share a value.
        values.insert(airport->m_upgradeInfo1Value);
        GameObject* plane = platform::Instantiate(airport->m_airplanePrefab);
        ASSERT_NE(plane, nullptr);
        EXPECT_NE(plane->GetComponent<Airplane>(), nullptr);
    }
    EXPECT_EQ(values.size(), 3u) << "a value of its own per level";

    // The counterexample: the children are searched as well, so a function placed below the root
    // would also be found.
    GameObject* house = GameObject::Create("House");
    BuildingFunctionsContent::Attach(*house, EntityType::House1, 1, 1.85f, 2.85f);
    EXPECT_EQ(house->GetComponentInChildren<BuildingFunction>(), nullptr);
}

} // namespace
