/*
 * Drives the road tool through the HUD and scripted touches, and checks its mode, its section, the
 * map and the save file. A stroke moves the tool from BuildRoad or DemolishRoad to the matching
 * pan mode, confirming moves it to Finishing, and a commit routine then closes it over many
 * frames. Tests therefore run frames before they look at results. Most of the state is reached
 * through singletons, which the tests on the shared fixture take after entering the slot. The two
 * session tests boot a scenario of their own for each case.
 */
#include "map/RoadPlacement.h"

#include "PlacementScenario.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/HUDPlacementMode.h"
#include "hud/HUDRoadPlacement.h"
#include "hud/UIController.h"
#include "map/AStarTile.h"
#include "map/Map.h"
#include "map/Road.h"
#include "platform/ui/Selectable.h"
#include "render/CameraController.h"
#include "render/ParticlesManager.h"
#include "support/TaskDialogTaps.h"
#include "vehicles/SpawnerCitizenVehicles.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace placement_test {
namespace {

using Mode = RoadPlacement::Mode;
using Tiles = std::vector<Vector2i>;

// A straight run of tiles, both ends included.
Tiles Line(Vector2i from, Vector2i to) {
    Tiles tiles;
    // Each axis steps by -1, 0 or 1: from (65, 81) to (65, 78) the step is (0, -1) and four tiles
    // result. Both ends must share a row, a column or an exact diagonal, or the loop never meets
    // `to`. Equal ends give one tile.
    const Vector2i step{(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)};
    for (Vector2i tile = from;; tile += step) {
        tiles.push_back(tile);
        if (tile == to) {
            return tiles;
        }
    }
}

Tiles Join(Tiles a, const Tiles& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The road tiles of slot 1's file.
Tiles SavedRoadTiles() {
    Tiles tiles;
    const nlohmann::ordered_json map = SavedMap();
    // A file that cannot be read gives a null map, for which contains() is false, so the list is
    // empty. A check that a tile is not saved therefore means little alone and is best paired with
    // a tile that must be saved.
    if (!map.contains("Roads")) {
        return tiles;
    }
    for (const auto& road : map["Roads"]) {
        tiles.push_back({road["TilePos"]["x"].get<int>(), road["TilePos"]["y"].get<int>()});
    }
    return tiles;
}

bool IsSaved(Vector2i tile) {
    const Tiles saved = SavedRoadTiles();
    return std::find(saved.begin(), saved.end(), tile) != saved.end();
}

// Starts each test in slot 1 with the tool closed, the start and entrance roads in place and no
// dialog open. `tool` and `map` are taken once in SetUp, so a test that enters the city again
// reads Map::Instance afresh.
class RoadPlacementTest : public ::testing::Test {
protected:
    static constexpr Vector2i kStart = Map::kStartingRoadTile;
    static constexpr Vector2i kEntrance{65, 83};

    void SetUp() override {
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        // The task's dialog has to be gone before a test draws, because a dialog in use closes the
        // tool.
        ASSERT_TRUE(scenario::ReadTaskDialog(scenario)) << "the first tutorial task's description";
        tool = RoadPlacement::Instance;
        map = Map::Instance;
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(map->IsRoad(kStart));
        ASSERT_TRUE(map->IsRoad(kEntrance));
        ASSERT_FALSE(Game::Instance->IsDialogInUse());
    }

    void Open() {
        Game::Instance->OnButtonRoad();
        // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
        // ConfirmAndFinish and Lay.
        ASSERT_EQ(tool->GetMode(), Mode::BuildRoad);
    }

    // The HUD's confirm, then frames until the commit routine has closed the tool.
    void ConfirmAndFinish() {
        HUDPlacementMode::Instance->ConfirmClicked();
        ASSERT_EQ(tool->GetMode(), Mode::Finishing);
        ASSERT_TRUE(scenario.RunUntil([this] { return !tool->IsOpen(); }, 600));
        // Saving resumes when the tool closes; these frames let the pending save reach the file,
        // which some tests read straight afterwards.
        scenario.RunFrames(2);
    }

    // Opens the tool, draws, confirms and waits until the tool has closed.
    void Lay(const Tiles& stroke) {
        Open();
        scenario.Stroke(stroke);
        ASSERT_EQ(tool->GetMode(), Mode::BuildRoadPan);
        ConfirmAndFinish();
    }

    bool AllRoads(const Tiles& tiles) const {
        return std::all_of(tiles.begin(), tiles.end(), [this](Vector2i t) { return map->IsRoad(t); });
    }
    bool NoRoads(const Tiles& tiles) const {
        return std::none_of(tiles.begin(), tiles.end(), [this](Vector2i t) { return map->IsRoad(t); });
    }

    bool Saved(Vector2i tile) const { return IsSaved(tile); }

    PlacementScenario scenario;
    RoadPlacement* tool = nullptr;
    Map* map = nullptr;
};

TEST(RoadPlacementSessionTest, ConfirmedSectionsBecomeCityRoadsWithTheirPiecesAndAreSavedOnceTheToolCloses) {
    constexpr Vector2i kStart = Map::kStartingRoadTile;
    struct Case {
        const char* Name;
        Tiles Stroke;
        std::vector<std::pair<Vector2i, EntityType>> Pieces;
    };
    const std::vector<Case> cases = {
        {"straight",
         Line(kStart, {65, 78}),
         {{{65, 81}, EntityType::RoadStraight},
          {{65, 79}, EntityType::RoadStraight},
          {{65, 78}, EntityType::RoadEnd}}},
        {"L-shaped",
         Join(Line(kStart, {65, 80}), Line({66, 80}, {67, 80})),
         {{{65, 81}, EntityType::RoadStraight},
          {{65, 80}, EntityType::RoadCorner},
          {{67, 80}, EntityType::RoadEnd}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PlacementScenario fresh;
        ASSERT_TRUE(fresh.Boot());
        ASSERT_TRUE(fresh.EnterSlot(GameSlot::User1));
        RoadPlacement* fresher = RoadPlacement::Instance;
        Map* freshMap = Map::Instance;

        Game::Instance->OnButtonRoad();
        fresh.Stroke(c.Stroke);
        // The section holds the start tile too, although a road already lies there.
        EXPECT_EQ(fresher->Section(), c.Stroke);
        EXPECT_EQ(fresher->GetMode(), Mode::BuildRoadPan);
        // The finger is up during these frames, so they show that the roads stay under
        // construction until the confirm, however long that takes.
        fresh.RunFrames(30);
        const Vector2i last = c.Stroke.back();
        EXPECT_TRUE(freshMap->GetAStarTile(last)->IsRoadUnderConstruction());
        EXPECT_FALSE(Game::State.IsSavingEnabled()) << "saving pauses while the tool is open";

        // Adds up the waits of the commit: two final ones, and one per tile read from the delay
        // curve at the share of the stroke done so far. Five tiles read the curve at 0.2, 0.4,
        // 0.6, 0.8 and 1.0.
        double expectedSeconds = 2.0 * fresher->m_finalPlacementTime;
        for (size_t i = 0; i < c.Stroke.size(); ++i) {
            const float progress = static_cast<float>(i + 1) / static_cast<float>(c.Stroke.size());
            expectedSeconds += fresher->m_tilePlacementDelay.Evaluate(progress);
        }
        HUDPlacementMode::Instance->ConfirmClicked();
        int frames = 0;
        // The predicate doubles as the frame counter: while the tool is open, the comma expression
        // adds one and yields false, so the run goes on. The poll that finds the tool closed is
        // not counted.
        ASSERT_TRUE(fresh.RunUntil([&] { return !fresher->IsOpen() || (++frames, false); }, 600));
        expectedSeconds += ParticlesManager::Instance->GetLastEmissionDuration();
        // Each wait ends on a frame boundary: at most one frame late per wait.
        const int waits = static_cast<int>(c.Stroke.size()) + 3;
        // At 60 frames a second, a sum of 2.0 seconds would be 120 frames. Five tiles make eight
        // waits (five for tiles, two final, one for particles), so 119 to 129 frames would pass.
        EXPECT_GE(frames, static_cast<int>(expectedSeconds * 60.0) - 1);
        EXPECT_LE(frames, static_cast<int>(expectedSeconds * 60.0) + waits + 1);
        fresh.RunFrames(2);
        for (Vector2i tile : c.Stroke) {
            const Road* road = freshMap->GetRoad(tile);
            ASSERT_NE(road, nullptr);
            EXPECT_TRUE(road->IsCityRoad) << tile.ToString();
            EXPECT_FALSE(road->UnderConstruction());
            EXPECT_TRUE(freshMap->GetAStarTile(tile)->IsAvailableForCommuteDriving());
        }
        // In the L-shaped case (65, 80) has neighbours to the north and east, which makes it a
        // corner, while (67, 80) has a single neighbour and becomes an end.
        for (const auto& [tile, piece] : c.Pieces) {
            EXPECT_EQ(freshMap->GetRoad(tile)->m_entityType, piece) << tile.ToString();
        }
        EXPECT_TRUE(Game::State.IsSavingEnabled());
        EXPECT_FALSE(Game::State.IsSavePending()) << "the save that resumes with the tool is written";
        EXPECT_TRUE(IsSaved(last));
    }
}

TEST_F(RoadPlacementTest, ALaidRoadSurvivesLeavingAndReenteringTheCity) {
    const Tiles stroke = Line(kStart, {65, 76});
    Lay(stroke);
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    for (Vector2i tile : stroke) {
        // Looked up through Map::Instance again, so that the roads checked are those of the city
        // just entered and not of the one left.
        const Road* road = Map::Instance->GetRoad(tile);
        ASSERT_NE(road, nullptr) << tile.ToString();
        EXPECT_TRUE(road->IsCityRoad);
    }
}

TEST_F(RoadPlacementTest, DraggingBackTakesTilesBackAndTheStrokeRedrawsFromThere) {
    Open();
    // Hold does not lift, so no frame without a finger falls between these calls. The stroke goes
    // on through them, even though each call brings a new finger id.
    scenario.Hold(kStart, 2);
    for (Vector2i tile : Line({65, 81}, {65, 78})) {
        scenario.Hold(tile, 2);
    }
    ASSERT_EQ(tool->Section(), Line(kStart, {65, 78}));
    // One tile back onto the second-to-last tile.
    scenario.Hold({65, 79}, 2);
    EXPECT_EQ(tool->Section(), Line(kStart, {65, 79}));
    EXPECT_FALSE(map->IsRoad({65, 78})) << "a road laid in this opening is taken back with its tile";
    // A jump back along the section takes every retraced tile back at once.
    scenario.Hold({65, 81}, 2);
    // The section shrinks from four tiles to two: the jump from (65, 79) to (65, 81) takes back
    // (65, 80) and (65, 79) together.
    EXPECT_EQ(tool->Section(), Line(kStart, {65, 81}));
    EXPECT_TRUE(NoRoads(Line({65, 80}, {65, 78})));
    // Drawing on from the shortened section.
    scenario.Hold({66, 81}, 2);
    scenario.Hold({67, 81}, 2);
    scenario.Lift();
    EXPECT_EQ(tool->Section(), Join(Line(kStart, {65, 81}), Line({66, 81}, {67, 81})));
    EXPECT_TRUE(AllRoads(tool->Section()));
    EXPECT_TRUE(map->IsRoad(kStart)) << "the old road under the stroke stays";
}

TEST_F(RoadPlacementTest, CancelRemovesOnlyTheNewRoadsAndLiftingThenTouchingTheEndResumesDrawing) {
    Open();
    scenario.Stroke(Line(kStart, {65, 80}));
    ASSERT_EQ(tool->GetMode(), Mode::BuildRoadPan);
    // A touch elsewhere only pans; the section's end resumes the stroke.
    scenario.Hold({60, 60}, 2);
    EXPECT_EQ(tool->GetMode(), Mode::BuildRoadPan);
    // The stroke starts on (65, 80), the last tile of the section, so only (65, 79) is added and
    // the touch at (60, 60) leaves no trace.
    scenario.Stroke({{65, 80}, {65, 79}});
    EXPECT_EQ(tool->Section(), Line(kStart, {65, 79}));

    HUDPlacementMode::Instance->CancelClicked();
    // Cancel drops the section but leaves the tool open and ready for a new stroke, unlike the
    // road button, which switches it off.
    EXPECT_EQ(tool->GetMode(), Mode::BuildRoad);
    EXPECT_TRUE(tool->Section().empty());
    EXPECT_TRUE(NoRoads(Line({65, 81}, {65, 79})));
    EXPECT_TRUE(map->IsRoad(kStart));
    EXPECT_FALSE(map->GetRoad(kStart)->UnderConstruction());
}

TEST_F(RoadPlacementTest, DemolitionRemovesExactlyTheSelectedPlayGridRoads) {
    // The tutorial's first citizen waits at the gate and the camera follows its car; the strokes want an
    // empty gate and the player's camera standing where a new city's does, over the gate.
    scenario::LeaveTutorial();
    SpawnerCitizenVehicles::Instance->ClearAll();
    CameraController::Instance->ClearTrackingTarget();
    CameraController::Instance->LookAt(platform::Vector3(0.0f, 0.0f, 18.0f), true, 20.0f, 0.0f);
    ASSERT_TRUE(scenario.RunUntil(
        [] { return CameraController::Instance->CameraMode() == CameraController::Mode::PlayerDefault; }));
    // Six roads, y 82 down to 77. The demolition below picks the lower three and then lets (65,
    // 79) go again, so the result shows both a removal and a road that was spared.
    Lay(Line(kStart, {65, 77}));
    Open();
    HUDRoadPlacement::Instance->m_demolishRoadToggle->SetIsOn(true);
    ASSERT_EQ(tool->GetMode(), Mode::DemolishRoad);
    // This road is in no section yet: entering demolition marks it, not a touch.
    EXPECT_TRUE(map->GetRoad(Vector2i{65, 81})->UnderConstruction())
        << "every play-grid road shows the first colour";
    scenario.Stroke(Line({65, 79}, {65, 77}));
    ASSERT_EQ(tool->GetMode(), Mode::DemolishRoadPan);
    EXPECT_EQ(tool->Section(), Line({65, 79}, {65, 77}));
    // Touching a selected road again unselects it.
    scenario.Stroke({{65, 79}});
    EXPECT_EQ(tool->Section(), Line({65, 78}, {65, 77}));

    ConfirmAndFinish();
    EXPECT_TRUE(NoRoads(Line({65, 78}, {65, 77})));
    EXPECT_TRUE(AllRoads(Line(kStart, {65, 79})));
    // The pair belongs together: the saved (65, 79) proves that the file was read, and so that
    // (65, 77) is really absent from it.
    EXPECT_FALSE(Saved({65, 77}));
    EXPECT_TRUE(Saved({65, 79}));
}

TEST_F(RoadPlacementTest, DemolitionRefusesTheEntranceRoadAndTheHighway) {
    Open();
    HUDRoadPlacement::Instance->m_demolishRoadToggle->SetIsOn(true);
    struct Case {
        const char* Name;
        Tiles Stroke;
        Tiles Selected;
    };
    // The last case begins on a removable road and runs out over the entrance road, so only its
    // first tile may be selected.
    const std::vector<Case> cases = {
        {"entrance tile", {kEntrance}, {}},
        {"highway tile", {{65, 89}}, {}},
        {"drag from the play grid out to the gate", Line(kStart, {65, 85}), {kStart}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        scenario.Stroke(c.Stroke);
        EXPECT_EQ(tool->Section(), c.Selected);
        // Cancel drops the selection, and the trip through build mode and back gives the next case
        // an empty section in demolition.
        HUDPlacementMode::Instance->CancelClicked();
        HUDRoadPlacement::Instance->m_buildRoadToggle->SetIsOn(true);
        HUDRoadPlacement::Instance->m_demolishRoadToggle->SetIsOn(true);
    }
    EXPECT_TRUE(AllRoads(Line(kEntrance, {65, 89})));
}

TEST_F(RoadPlacementTest, SwitchingFromDemolitionToBuildingStartsAFreshSection) {
    Lay(Line(kStart, {65, 79}));
    Open();
    HUDRoadPlacement::Instance->m_demolishRoadToggle->SetIsOn(true);
    scenario.Stroke(Line({65, 80}, {65, 79}));
    ASSERT_EQ(tool->Section().size(), 2u);

    HUDRoadPlacement::Instance->m_buildRoadToggle->SetIsOn(true);
    EXPECT_EQ(tool->GetMode(), Mode::BuildRoad);
    EXPECT_TRUE(tool->Section().empty());
    EXPECT_FALSE(map->GetRoad(Vector2i{65, 79})->UnderConstruction());
    // A stroke elsewhere lays from the finger, not from the last road marked for demolition.
    scenario.Stroke({{62, 75}});
    EXPECT_EQ(tool->Section(), (Tiles{{62, 75}}));
    // These tiles lie west of (65, 79), the last road marked. Roads here would mean that the new
    // stroke had been joined to the old section.
    EXPECT_TRUE(NoRoads(Line({64, 79}, {63, 79})));
    EXPECT_TRUE(AllRoads(Line(kStart, {65, 79})));
}

TEST(RoadPlacementSessionTest, LeavingTheCityDuringACommitCompletesItAndNothingActsOnTheNextSession) {
    // The fixture's constant is out of reach, as this test uses its own suite.
    constexpr Vector2i kStart = Map::kStartingRoadTile;
    struct Case {
        const char* Name;
        bool Demolish;
    };
    for (const Case c : {Case{"build", false}, Case{"demolish", true}}) {
        SCOPED_TRACE(c.Name);
        PlacementScenario fresh;
        ASSERT_TRUE(fresh.Boot());
        ASSERT_TRUE(fresh.EnterSlot(GameSlot::User1));
        // The tutorial's camera follows its first citizen's car; the strokes want the player's camera.
        scenario::LeaveTutorial();
        ASSERT_TRUE(fresh.RunUntil([] {
            return CameraController::Instance->CameraMode() == CameraController::Mode::PlayerDefault;
        }));
        RoadPlacement* fresher = RoadPlacement::Instance;
        const Tiles section = Line({65, 81}, {65, 74});
        Game::Instance->OnButtonRoad();
        fresh.Stroke(Join({kStart}, section));
        // Demolition needs finished roads, so this case first commits the same eight tiles, then
        // opens the tool again and selects them. The start tile is left out of the second stroke
        // and stays.
        if (c.Demolish) {
            HUDPlacementMode::Instance->ConfirmClicked();
            ASSERT_TRUE(fresh.RunUntil([&] { return !fresher->IsOpen(); }, 600));
            Game::Instance->OnButtonRoad();
            HUDRoadPlacement::Instance->m_demolishRoadToggle->SetIsOn(true);
            fresh.Stroke(section);
        }
        HUDPlacementMode::Instance->ConfirmClicked();
        // Long enough for the commit to be under way and too short for it to end; the mode check
        // guards that, since leaving after the end would test nothing.
        fresh.RunFrames(10);
        ASSERT_EQ(fresher->GetMode(), Mode::Finishing);

        ASSERT_TRUE(fresh.LeaveToTitleScreen());
        EXPECT_EQ(fresher->GetMode(), Mode::Off);
        EXPECT_TRUE(fresher->Section().empty());
        EXPECT_EQ(fresher->RunningRoutineCount(), 0u);
        EXPECT_FALSE(fresher->Bulldozer()->ActiveSelf());
        // The last tile tells most, as a commit cut short would not have reached it: it must be in
        // the file after building and absent after demolition.
        EXPECT_EQ(IsSaved(section.back()), !c.Demolish) << "the confirmed commit is in the file";

        ASSERT_TRUE(fresh.EnterSlot(GameSlot::User1));
        // Gives a routine left over from the first session two seconds in which to act. The tool
        // is still reached through the first session's pointer.
        fresh.RunFrames(120);
        EXPECT_EQ(fresher->GetMode(), Mode::Off);
        for (Vector2i tile : section) {
            EXPECT_EQ(Map::Instance->IsRoad(tile), !c.Demolish) << tile.ToString();
        }
    }
}

TEST_F(RoadPlacementTest, TheBuildPitchRisesPerTileUpToItsCap) {
    scenario::LeaveTutorial(); // the tutorial's first task holds the camera
    scenario.RunFrames(2);
    Open();
    // Zoomed out far enough that the whole stroke is on screen.
    CameraController::Instance->SetLookDist(32.0f);
    scenario.RunFrames(2);
    // Down the starting area and along its foot, clear of the expansion farms around it.
    scenario.Stroke(Join(Line(kStart, {65, 70}), Line({66, 70}, {79, 70})), 1);
    ASSERT_EQ(tool->Section().size(), 27u);
    HUDPlacementMode::Instance->ConfirmClicked();
    scenario.RunUntil([this] { return tool->LastPitch() >= 1.0f; }, 600);
    // The run stops at the first poll that finds 1.0 or more, so the narrow tolerance also catches
    // a rise in larger steps, such as from 0.9 to 1.1.
    EXPECT_NEAR(tool->LastPitch(), 1.0f, 1e-4f) << "0.5 + 0.1 per tile";
    ASSERT_TRUE(scenario.RunUntil([this] { return !tool->IsOpen(); }, 900));
    EXPECT_FLOAT_EQ(tool->LastPitch(), RoadPlacement::kMaxBuildPitch);
}

TEST_F(RoadPlacementTest, ADialogOpeningWhileDrawingClosesTheToolAndRemovesTheNewRoads) {
    Open();
    scenario.Hold(kStart, 2);
    scenario.Hold({65, 81}, 2);
    scenario.Hold({65, 80}, 2);
    UIController::Instance->OpenDialog("DialogPopulation", true);
    ASSERT_TRUE(Game::Instance->IsDialogInUse());
    // One frame with the dialog open is enough to close the tool, even with a finger still down.
    scenario.Hold({65, 79}, 1);
    EXPECT_EQ(tool->GetMode(), Mode::Off);
    EXPECT_TRUE(NoRoads(Line({65, 81}, {65, 80})));
    EXPECT_TRUE(map->IsRoad(kStart));
    EXPECT_TRUE(Game::State.IsSavingEnabled());
}

TEST_F(RoadPlacementTest, TheArrowsAroundTheSectionsEndShowWhereTheStrokeCanGo) {
    using platform::Color;
    Open();
    scenario.Stroke({kStart, {65, 81}});
    // Child order of the arrows: north, east, south, west.
    EXPECT_EQ(tool->ArrowColors(),
              (std::vector<Color>{Color::Red(), Color::Green(), Color::Green(), Color::Green()}))
        << "back onto the section is red, free tiles are green";
    HUDPlacementMode::Instance->ConfirmClicked();
    ASSERT_TRUE(scenario.RunUntil([this] { return !tool->IsOpen(); }, 600));

    Open();
    HUDRoadPlacement::Instance->m_demolishRoadToggle->SetIsOn(true);
    scenario.Stroke({{65, 81}});
    // Only the start road to the north is left to remove from here. The other three sides hold no
    // road, and their arrows are clear rather than red.
    EXPECT_EQ(tool->ArrowColors(),
              (std::vector<Color>{Color::Green(), Color::Clear(), Color::Clear(), Color::Clear()}))
        << "in demolition only a removable road is green";
    EXPECT_TRUE(tool->ArrowsRoot()->ActiveSelf());
}

TEST_F(RoadPlacementTest, TheRoadButtonOpensAndClosesTheTool) {
    Open();
    EXPECT_TRUE(HUDRoadPlacement::Instance->IsInUse());
    EXPECT_TRUE(map->GetAStar().IsRoadUnderConstructionMode());
    Game::Instance->OnButtonRoad();
    EXPECT_EQ(tool->GetMode(), Mode::Off);
    EXPECT_FALSE(map->GetAStar().IsRoadUnderConstructionMode());
    // No frame has run since the tool closed, so the save it asked for is still waiting.
    EXPECT_TRUE(Game::State.IsSavePending());
}

} // namespace
} // namespace placement_test
