#pragma once

#include "buildings/Building.h"
#include "buildings/BuildingInfoPort.h"
#include "core/Session.h"
#include "map/roads/RoadTestSupport.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// Reaches the per-frame step of a building without a frame.
struct BuildingTestAccess {
    static void Update(Building& building) { building.Update(); }
    static void NotifyFunctionsUpgrade(Building& building, int level) {
        building.NotifyFunctionsUpgrade(level);
    }
};

namespace building_test {

class InfoPanelStub : public platform::Component {};

// The info panels as a list of what each building was told to show.
class RecordingInfoPanels : public BuildingInfoPort {
public:
    RecordingInfoPanels() { Instance = this; }
    ~RecordingInfoPanels() { Instance = nullptr; }
    RecordingInfoPanels(const RecordingInfoPanels&) = delete;
    RecordingInfoPanels& operator=(const RecordingInfoPanels&) = delete;

    platform::Component* SpawnInfoPanel(Building& building, bool sorted, std::string_view title) override {
        (void)sorted;
        (void)title;
        ++Spawned;
        return platform::GameObject::Create("Info " + building.GetName())->AddComponent<InfoPanelStub>();
    }
    void DespawnInfoPanel(platform::Component& panel) override {
        ++Despawned;
        platform::Destroy(panel.GetGameObject());
    }
    void MoveInfoPanel(platform::Component& panel, platform::Vector3 worldPos) override {
        (void)panel;
        LastPosition = worldPos;
    }
    void ShowStatus(platform::Component& panel, Building::StatusType status) override {
        (void)panel;
        Statuses.push_back(status);
    }
    void ShowCollectIcon(platform::Component& panel, Building::CollectType collect) override {
        (void)panel;
        Collects.push_back(collect);
    }
    void ShowCollectText(platform::Component& panel, const CollectText& text) override {
        (void)panel;
        CollectTexts.push_back(text);
        CollectTexts.back().LabelTemplate = {};
        CollectTemplates.emplace_back(text.LabelTemplate);
    }

    int Spawned = 0;
    int Despawned = 0;
    platform::Vector3 LastPosition;
    std::vector<Building::StatusType> Statuses;
    std::vector<Building::CollectType> Collects;
    std::vector<BuildingInfoPort::CollectText> CollectTexts;
    std::vector<std::string> CollectTemplates;
};

// The map with the road content, the city session, and bays on the front side of every level; the house
// House1 is 2 x 3 with bays along its front.
class BuildingFixture : public road_test::RoadFixture {
protected:
    void SetUp() override {
        road_test::RoadFixture::SetUp();
        // Other tests of this executable leave a session of their own as the current one.
        Session::SetCurrent(&Game::State);
        EnterCity();
        for (const map_test::BuildingTypeRow& row : map_test::kTypes) {
            if (Entity::IsCommuteBuilding(row.Type)) {
                Level(row.Type).m_carParks.m_slotsAlongFrontEdge = {0, 1};
            }
        }
    }

    BuildingLevel& Level(EntityType type, int level = 1) {
        return *database->GetBuildingData(type)->GetBuildingLevel(level);
    }

    // A building from the shop, lifted, at the tile.
    Building* Lifted(EntityType type, Vector2i tile) {
        Building* building = Building::Spawn(type, 0, 1, false);
        building->Move(tile);
        return building;
    }

    void StepFrames(int count) { engine.RunFrames(count); }

    RecordingInfoPanels panels;
};

} // namespace building_test
