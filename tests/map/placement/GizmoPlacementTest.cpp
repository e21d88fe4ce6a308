/*
 * Plays the prop placement tool through a booted game: the prop button arms it, and the next tap
 * on a tile places a prop, removes one or does nothing, and disarms the tool again. The results
 * are read from the map in memory, from slot 1's save file and from the HUD's header overlay. The
 * file and the overlay are checked after some frames have run, not straight after the input.
 */
#include "map/GizmoPlacement.h"

#include "PlacementScenario.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "map/Gizmo.h"
#include "map/Map.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>
#include <vector>

#include <gtest/gtest.h>

namespace placement_test {
namespace {

// The props of slot 1's file.
std::vector<Gizmo::Snapshot> SavedProps() {
    std::vector<Gizmo::Snapshot> props;
    const nlohmann::ordered_json map = SavedMap();
    // operator[] on a const json object must not be given an absent key, so a map without this
    // entry returns an empty list here.
    if (!map.contains("Gizmos")) {
        return props;
    }
    for (const auto& prop : map["Gizmos"]) {
        props.push_back({prop["SpawnId"].get<int64_t>(),
                         prop["EntityType"].get<std::string>(),
                         {prop["TilePos"]["x"].get<int>(), prop["TilePos"]["y"].get<int>()},
                         prop["Heading"].get<int>()});
    }
    return props;
}

bool HeaderShown() {
    return UIController::Instance->GetMenu(HUDPlacementMode::kHeaderOverlay)->IsInUse();
}

class GizmoPlacementTest : public ::testing::Test {
protected:
    static constexpr Vector2i kRoadTile = Map::kStartingRoadTile;
    static constexpr Vector2i kGrassTile{60, 70};

    // An ASSERT that fails in SetUp keeps the test body from running, so the tests can use tool
    // and map without checking them. Both pointers are read after the slot is entered.
    void SetUp() override {
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        tool = GizmoPlacement::Instance;
        map = Map::Instance;
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(map->IsRoad(kRoadTile));
        ASSERT_FALSE(map->IsRoad(kGrassTile));
    }

    // The prop button, then one tap.
    void ArmAndTap(Vector2i tile) {
        Game::Instance->OnButtonGizmo();
        ASSERT_TRUE(tool->IsPlacing());
        scenario.Stroke({tile});
    }

    PlacementScenario scenario;
    GizmoPlacement* tool = nullptr;
    Map* map = nullptr;
};

TEST_F(GizmoPlacementTest, ATapOnARoadPlacesAPropASecondRemovesItAndGrassOnlyDisarms) {
    struct Step {
        const char* Name;
        Vector2i Tile;
        bool PropAfter;
        size_t SavedAfter;
    };
    // The steps build on each other, so their order matters: the second tap finds the prop the
    // first one placed and takes the saved count from 1 back to 0.
    const std::vector<Step> steps = {
        {"road tile: placed", kRoadTile, true, 1},
        {"same tile: removed", kRoadTile, false, 0},
        {"grass: nothing", kGrassTile, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        ArmAndTap(step.Tile);
        EXPECT_FALSE(tool->IsPlacing());
        EXPECT_EQ(map->GetGizmo(kRoadTile) != nullptr, step.PropAfter);
        scenario.RunFrames(2);
        EXPECT_FALSE(Game::State.IsSavePending());
        EXPECT_EQ(SavedProps().size(), step.SavedAfter) << "placing and removing a prop is saved";
    }
    EXPECT_TRUE(map->GetGizmos(EntityType::Gizmo1).empty());
}

TEST_F(GizmoPlacementTest, ATouchThatBeganBeforeArmingLeavesTheToolArmed) {
    // The finger is down for two frames before the button is pressed and stays down for three
    // more. That touch must not count as the tap; the new stroke after Lift does.
    scenario.Hold(kRoadTile, 2);
    Game::Instance->OnButtonGizmo();
    scenario.Hold(kRoadTile, 3);
    EXPECT_TRUE(tool->IsPlacing());
    EXPECT_EQ(map->GetGizmo(kRoadTile), nullptr);
    scenario.Lift();
    scenario.Stroke({kRoadTile});
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_NE(map->GetGizmo(kRoadTile), nullptr);
}

TEST_F(GizmoPlacementTest, ATurnedPropComesBackWithItsIdentityAndHeading) {
    ArmAndTap(kRoadTile);
    Gizmo* prop = map->GetGizmo(kRoadTile);
    ASSERT_NE(prop, nullptr);
    // The id is kept as a value, so the checks after re-entering the slot need nothing from this
    // prop. Two turns of 90 degrees give the 180 expected in the file.
    const int64_t spawnId = prop->m_spawnId;
    prop->Rotate90();
    prop->Rotate90();
    scenario.RunFrames(2);
    ASSERT_EQ(SavedProps().size(), 1u);
    EXPECT_EQ(SavedProps()[0].Heading, 180);

    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // Map::Instance is read again, because the fixture's map pointer was fetched before the slot
    // was left.
    const Gizmo* restored = Map::Instance->GetGizmo(kRoadTile);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->m_spawnId, spawnId);
    EXPECT_EQ(restored->TakeSnapshot().Heading, 180);
    EXPECT_NE(restored->Model(), nullptr);
}

// The armed tool shows itself as the road tool does: its header and instruction, and a close button that
// disarms it without placing anything.
TEST_F(GizmoPlacementTest, WhileArmedThePlacementPanelNamesTheToolAndItsCloseButtonDisarmsIt) {
    HUDPlacementMode& hud = *HUDPlacementMode::Instance;
    EXPECT_FALSE(HeaderShown());
    scenario.RunFrameCalling([] { Game::Instance->OnButtonGizmo(); });
    scenario.RunFrames(30);
    ASSERT_TRUE(tool->IsPlacing());
    EXPECT_TRUE(HeaderShown());
    EXPECT_EQ(hud.m_headerTextElement->GetText(), GizmoPlacement::kHeaderText);
    EXPECT_EQ(hud.m_footerTextElement->GetText(), GizmoPlacement::kFooterText);

    // Closing goes through the HUD's own handler and not through the tool, so this covers the link
    // from the panel back to the tool.
    scenario.RunFrameCalling([&hud] { hud.FooterCloseClicked(); });
    scenario.RunFrames(30);
    EXPECT_FALSE(tool->IsPlacing());
    EXPECT_FALSE(HeaderShown());
    EXPECT_EQ(map->GetGizmo(kRoadTile), nullptr);

    ArmAndTap(kRoadTile);
    EXPECT_NE(map->GetGizmo(kRoadTile), nullptr) << "the tool still places once armed again";
    scenario.RunFrames(30);
    EXPECT_FALSE(HeaderShown()) << "a placed prop closes the panel";
}

} // namespace
} // namespace placement_test
