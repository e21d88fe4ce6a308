#include "BuildingFixture.h"
#include "buildings/Resource.h"
#include "map/Road.h"
#include "platform/math/Random.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using building_test::BuildingFixture;
using Damage = Road::DamageType;

// The economy on the real map, every stock sufficient: a supplied frame skips the roads while the map
// reports no change of them, so each change a road can go through (and each change of the demand
// parameters) must reach the next frame's list.
class ResourceRoadChangesTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        resource = platform::GameObject::Create("Resource")->AddComponent<Resource>();
        resource->InfiniteRoads = true;
        for (int x = 60; x < 70; ++x) {
            Road::Spawn({x, 80});
        }
        ASSERT_EQ(map->RoadsInPlayGrid().size(), 10u);
        resource->UpdateSupplyAndDemand(true);
        StepFrames(2);
    }

    std::vector<Road*> PlayGridRoads() const {
        std::vector<Road*> roads;
        for (const platform::Ref<Road>& ref : map->RoadsInPlayGrid()) {
            if (Road* road = ref.Get()) {
                roads.push_back(road);
            }
        }
        return roads;
    }

    // What a full rebuild makes of the play grid from the draws the frame made: every live road repaired,
    // its demand read at its position unless it is under construction, in the order of its key.
    void ExpectListAsRebuilt(const platform::RandomState& before, const std::string& change) {
        platform::RandomSource replay;
        replay.SetState(before);
        std::vector<std::pair<uint32_t, Road*>> keyed;
        int64_t requirement = 0;
        const std::vector<platform::Ref<Road>>& listed = map->RoadsInPlayGrid();
        for (size_t i = 0; i < listed.size(); ++i) {
            Road* road = listed[i].Get();
            ASSERT_NE(road, nullptr) << change;
            EXPECT_EQ(road->m_damage, Damage::None) << change << ": a supplied frame repairs every road";
            if (!road->UnderConstruction()) {
                EXPECT_EQ(road->m_demand, resource->GetRoadRequirement(static_cast<int>(i))) << change;
            }
            requirement += road->m_demand;
            keyed.emplace_back(replay.NextBelow(1000), road);
        }
        EXPECT_EQ(replay.NextUInt(), platform::Random::Source().NextUInt()) << change << ": one draw a road";
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Road*> expected;
        for (const auto& [key, road] : keyed) {
            expected.push_back(road);
        }
        std::vector<Road*> order;
        for (const Resource::RoadSortItem& item : resource->RoadDemandList()) {
            order.push_back(item.m_road.Get());
        }
        EXPECT_EQ(order, expected) << change;
        EXPECT_EQ(resource->GetTotalRoadRequirement(), requirement) << change;
    }

    Resource* resource = nullptr;
};

struct RoadChange {
    std::string Name;
    std::function<void()> Apply;
    // The map keeps the dead road's entry: the economy must still list no dead road.
    bool LeavesDeadEntry = false;
};

TEST_F(ResourceRoadChangesTest, EveryRoadChangeReachesTheNextSuppliedFrame) {
    Road* building = nullptr;
    const std::vector<RoadChange> changes = {
        {"nothing",
         [] {
         }},
        {"a road joins",
         [] {
             Road::Spawn({70, 80});
         }},
        {"a road is warned",
         [this] {
             PlayGridRoads()[2]->SetDamaged(Damage::Warning);
         }},
        {"a road is damaged",
         [this] {
             PlayGridRoads()[5]->SetDamaged(Damage::Damaged);
         }},
        {"a road joins under construction",
         [&] {
             building = Road::Spawn({71, 80});
             building->SetUnderConstruction(platform::Color(), false);
         }},
        {"its construction ends",
         [&] {
             building->ClearUnderConstruction();
         }},
        {"a built road goes under construction",
         [this] {
             PlayGridRoads()[1]->SetUnderConstruction(platform::Color(), false);
         }},
        {"a road is despawned",
         [this] {
             PlayGridRoads()[4]->Despawn();
         }},
        {"a road is replaced by another",
         [this] {
             PlayGridRoads()[3]->Despawn();
             Road::Spawn({72, 80});
         }},
        {"the demand range changes",
         [this] {
             resource->m_roadRequirementMax = 200;
         }},
        {"a road is destroyed without its despawn",
         [this] { platform::DestroyImmediate(PlayGridRoads()[6]->GetGameObject()); }, true},
    };
    for (const RoadChange& change : changes) {
        // A frame with nothing changed first, so the change meets the frame that skips the roads.
        StepFrames(1);
        change.Apply();
        const platform::RandomState before = platform::Random::GetState();
        StepFrames(1);
        if (change.LeavesDeadEntry) {
            const std::vector<Resource::RoadSortItem>& list = resource->RoadDemandList();
            EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& item) { return !item.m_road; }),
                      0)
                << change.Name;
            continue;
        }
        ExpectListAsRebuilt(before, change.Name);
    }
}

} // namespace
