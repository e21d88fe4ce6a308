#include "RoadTestSupport.h"
#include "buildings/BuildingPlacement.h"
#include "map/RoadModel.h"
#include "platform/scene/Time.h"
#include "render/GameMaterials.h"

#include <algorithm>

namespace {

using platform::LogLevel;
using road_test::RoadFixture;

using RoadRefreshTest = RoadFixture;

long RefreshLines(const platform::LogCapture& log) {
    const std::vector<std::string> lines = log.Messages(LogLevel::Info);
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.rfind("RefreshAllRoads ", 0) == 0; });
}

// Asks for a refresh late in every frame, after the map's own late step has run.
class LateRequester : public platform::Component {
protected:
    void LateUpdate() override { Map::Instance->RequestRoadRefresh(); }
};

TEST_F(RoadRefreshTest, RequestsAreCoalescedIntoAtMostOneRefreshPerFrame) {
    platform::LogCapture log;
    RoadLine({50, 60}, {52, 60});
    Road::Spawn({53, 60})->Despawn();
    map->RequestRoadRefresh();
    engine.RunFrame();
    EXPECT_EQ(RefreshLines(log), 1);
    EXPECT_EQ(map->GetRoad(Vector2i{52, 60})->m_entityType, EntityType::RoadEnd);
    engine.RunFrame();
    EXPECT_EQ(RefreshLines(log), 1);

    // A request that comes after the map's late step waits for the next frame's.
    platform::GameObject::Create("Requester")->AddComponent<LateRequester>();
    for (int frame = 0; frame < 3; ++frame) {
        engine.RunFrame();
    }
    EXPECT_EQ(RefreshLines(log), 3);
}

TEST_F(RoadRefreshTest, TheCityFlagFollowsThePathToTheGate) {
    LayEntranceAndHighway();
    const std::vector<Road*> trunk = RoadLine({65, 82}, {65, 74});
    const std::vector<Road*> branch = RoadLine({66, 76}, {70, 76});
    Road* loose = Road::Spawn({40, 50});
    engine.RunFrame();
    const auto cityRoads = [](const std::vector<Road*>& list) {
        return std::count_if(list.begin(), list.end(), [](const Road* road) { return road->IsCityRoad; });
    };
    EXPECT_EQ(cityRoads(trunk), 9);
    EXPECT_EQ(cityRoads(branch), 5);
    EXPECT_FALSE(loose->IsCityRoad);

    // Cut the trunk between the branch and the gate: everything beyond the cut loses the flag.
    map->GetRoad(Vector2i{65, 78})->Despawn();
    engine.RunFrame();
    for (int y = 79; y <= 82; ++y) {
        EXPECT_TRUE(map->GetRoad(Vector2i{65, y})->IsCityRoad) << y;
    }
    for (int y = 74; y <= 77; ++y) {
        EXPECT_FALSE(map->GetRoad(Vector2i{65, y})->IsCityRoad) << y;
    }
    EXPECT_EQ(cityRoads(branch), 0);
    // Outside the play grid a road counts as connected whatever lies around it.
    map->GetRoad(Vector2i{65, 86})->Despawn();
    engine.RunFrame();
    EXPECT_TRUE(map->GetRoad(Vector2i{65, 85})->IsCityRoad);
    EXPECT_TRUE(map->GetRoad(Vector2i{65, 83})->IsCityRoad);

    // Joining the loose end to the branch through a new trunk tile reconnects both.
    Road::Spawn({65, 86});
    Road::Spawn({65, 78});
    engine.RunFrame();
    EXPECT_EQ(cityRoads(branch), 5);
    EXPECT_TRUE(map->GetRoad(Vector2i{65, 74})->IsCityRoad);
}

TEST_F(RoadRefreshTest, TintsFollowConnectionConstructionAndSession) {
    LayEntranceAndHighway();
    Road* connected = Road::Spawn({65, 82});
    Road* loose = Road::Spawn({40, 50});
    Road* building = Road::Spawn({42, 50});
    const platform::Color construction{0.2f, 0.8f, 0.2f, 0.6f};
    building->SetUnderConstruction(construction, false);
    engine.RunFrame();
    // The title screen shows every road plain.
    for (const Road* road : {connected, loose, building}) {
        EXPECT_EQ(road->Model().TintColor, GameMaterials::TintColorNoEffect);
    }

    EnterCity();
    engine.RunFrame();
    EXPECT_EQ(connected->Model().TintColor, GameMaterials::TintColorNoEffect);
    EXPECT_EQ(loose->Model().TintColor, Road::kDisconnectedTint);
    EXPECT_EQ(building->Model().TintColor, construction);

    // A pulsing construction tint takes its alpha from the wave of engine time.
    building->SetUnderConstruction(construction, true);
    engine.RunFrame();
    const float wave = platform::Mathf::PingPong(platform::Time::ScaledTime(), construction.a);
    EXPECT_FLOAT_EQ(building->Model().TintColor.a, std::min(construction.a, std::fabs(wave + 0.2f)));
    EXPECT_FLOAT_EQ(building->Model().TintColor.g, construction.g);

    building->ClearUnderConstruction();
    engine.RunFrame();
    EXPECT_FALSE(building->UnderConstruction());
    EXPECT_EQ(building->Model().TintColor, Road::kDisconnectedTint);

    // While a building is lifted for editing, cut-off roads are not flagged.
    auto* placement = platform::GameObject::Create("BuildingPlacement")->AddComponent<BuildingPlacement>();
    // A decoration: lifting a commute building would clean up the loose road.
    placement->SelectBuilding(Place(EntityType::Decoration1, {50, 50}));
    ASSERT_TRUE(placement->IsEditMode());
    engine.RunFrame();
    EXPECT_EQ(loose->Model().TintColor, GameMaterials::TintColorNoEffect);
}

TEST_F(RoadRefreshTest, AQuakeLiftsTheModelOnceAndSettlesBack) {
    Road* road = Road::Spawn({50, 60});
    road->TriggerQuake(0.1f, 0.5f, 0.4f);
    float highest = 0.0f;
    const int frames = static_cast<int>((0.1f + 0.5f + 0.05f) * 60.0f) + 3;
    for (int frame = 0; frame < frames; ++frame) {
        engine.RunFrame();
        highest = std::max(highest, road->Model().QuakeHeight);
        // The late step applies the height that this frame's step wrote.
        EXPECT_FLOAT_EQ(road->Model().RootObject()->GetTransform()->LocalPosition().y,
                        road->Model().QuakeHeight);
        if (platform::Time::ScaledTime() < 0.1f) {
            EXPECT_EQ(road->Model().QuakeHeight, 0.0f) << "still in the pause";
        }
    }
    EXPECT_NEAR(highest, 0.4f, 1e-4f);
    EXPECT_TRUE(road->QuakeTimer().IsStopped());
    EXPECT_NEAR(road->Model().QuakeHeight, 0.0f, 1e-6f);
}

} // namespace
