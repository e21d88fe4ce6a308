/*
 * Checks how the extra parts of a building model are matched by name to animator components. One
 * model gets a part of each kind, Attach runs once, and the test reads from the root which
 * animators were added and which part each one drives.
 */
#include "content/buildings/BuildingAnimators.h"

#include "buildings/BuildingAnimateFlag.h"
#include "buildings/BuildingAnimateFrames.h"
#include "buildings/BuildingAnimatePingPong.h"
#include "buildings/BuildingAnimateRotators.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::GameObject;

TEST(BuildingAnimatorsTest, EachNamedExtraPartGetsItsAnimatorAndOthersNone) {
    platform::Engine engine;
    GameObject* root = GameObject::Create("Model");
    std::vector<platform::Ref<GameObject>> extra;
    // The order matters: a part's place in this list is the index its animator must store, from 0
    // for Turbine0 to 9 for Plain.
    for (const char* name : {"Turbine0", "Beacon0", "Flag0", "Lamp0", "Searchlight0", "Searchlight1",
                             "Clock0", "ClockMinutes0", "Radar0", "Plain"}) {
        extra.emplace_back(GameObject::Create(name, root->GetTransform()));
    }
    BuildingAnimators::Attach(*root, extra);

    const auto spins = root->GetComponents<BuildingAnimateSpin>();
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0]->m_extraModelIndex, 0);
    EXPECT_EQ(spins[0]->m_runMode, BuildingAnimate::RunMode::SyncWithBuildingPower);
    ASSERT_NE(root->GetComponent<BuildingAnimateLightBlink>(), nullptr);
    EXPECT_EQ(root->GetComponent<BuildingAnimateLightBlink>()->m_extraModelIndex, 1);
    EXPECT_EQ(root->GetComponent<BuildingAnimateFlag>()->m_extraModelIndex, 2);
    EXPECT_EQ(root->GetComponent<BuildingAnimateClockHours>()->m_extraModelIndex, 6);
    EXPECT_EQ(root->GetComponent<BuildingAnimateClockMinutes>()->m_extraModelIndex, 7);
    EXPECT_EQ(root->GetComponent<BuildingAnimateAirportRadar>()->m_extraModelIndex, 8);

    // Beam and lamp are paired by the number at the end of their names. Searchlight0 finds Lamp0,
    // so it stores 3 for the lamp and 4 for the beam; there is no Lamp1, so Searchlight1 stores
    // its own 5 in both fields.
    const auto searchlights = root->GetComponents<BuildingAnimateSearchlight>();
    ASSERT_EQ(searchlights.size(), 2u);
    EXPECT_EQ(searchlights[0]->m_extraModelIndex, 3) << "the beam sweeps with the lamp of its number";
    EXPECT_EQ(searchlights[0]->m_extraModelIndexLight, 4);
    EXPECT_EQ(searchlights[1]->m_extraModelIndex, 5) << "a lone beam is its own lamp";
    EXPECT_EQ(searchlights[1]->m_extraModelIndexLight, 5);
    // Asking for the base type counts every animator: spin, blink, flag, hours, minutes, radar and
    // two searchlights make 8.
    EXPECT_EQ(root->GetComponents<BuildingAnimate>().size(), 8u) << "none for the lamp and the plain part";
}

} // namespace
