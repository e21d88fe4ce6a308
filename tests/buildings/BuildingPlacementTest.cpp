/*
 * Drives the placement tool through touches, HUD buttons and shop spawns, then checks the map, the
 * building and what the fakes recorded. A finger press selects a building, a long press lifts it
 * into edit mode, drags move it, and the HUD's Confirm, Cancel or Delete callbacks end the edit.
 * The parameterised suite replays short step lists against one house, while the other tests cover
 * footers, refunds, shop cards, resets and expansion zones. Destroyed objects go away with a
 * frame, so several tests run the engine before they look for the result.
 */
#include "buildings/BuildingPlacement.h"

#include "buildings/OverlayTemplate.h"
#include "buildings/PlacementFakes.h"
#include "core/Utils.h"
#include "map/ExpansionFixture.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using expansion_test::ExpansionFixture;
using placement_test::FakeDialogs;
using placement_test::FakeGains;
using placement_test::FakePlacementHud;
using placement_test::FakeShop;

// Rounds before the modulo so that a float angle such as 269.99 reads as 270, and a full turn of
// 360 reads as 0.
int Heading(const Building& building) {
    return static_cast<int>(std::lround(building.GetTransform()->EulerAngles().y)) % 360;
}

// The corner from which A, B and C are offset: A is (35, 46), B is (38, 46) in the same row, and C
// is (42, 50), away from both houses.
constexpr Vector2i kPlayGrid{30, 41};
constexpr Vector2i kA = kPlayGrid + Vector2i{5, 5};
constexpr Vector2i kB = kPlayGrid + Vector2i{8, 5};
constexpr Vector2i kC = kPlayGrid + Vector2i{12, 9};

// A house landed at A beside another at B, the placement tool and the HUD, dialogs, shop and reward
// fly-in it talks to.
class BuildingPlacementTest : public ExpansionFixture {
protected:
    // The fixture's set-up runs first because Place and the map belong to it. A failed ASSERT here
    // stops the test before its body can use a null house, and Purchased is checked because
    // deleting with a refund and putting back on cancel are tested on a house that is already
    // owned.
    void SetUp() override {
        ExpansionFixture::SetUp();
        placement = platform::GameObject::Create("BuildingPlacement")->AddComponent<BuildingPlacement>();
        house = Place(EntityType::House1, kA);
        other = Place(EntityType::House1, kB);
        ASSERT_NE(house, nullptr);
        ASSERT_NE(other, nullptr);
        ASSERT_TRUE(house->Purchased);
    }

    // The tool follows world points rather than tiles, so drags are written as tiles and converted
    // here by the map itself.
    platform::Vector3 Over(Vector2i tile, Vector2i size = {1, 1}) const {
        return map->TilePosToWorldPos(tile, size);
    }

    // Runs a whole long press in the order a finger would cause it. It ends with the finger up and
    // the building still lifted, which is the state in which the HUD offers its buttons, so
    // callers can go straight on to a drag or a button.
    void LongPress(Building* building) {
        placement->TouchOn(building);
        placement->TouchHeld(0.5f);
        placement->LongTouch_Edit(building);
        placement->TouchOff(nullptr, true);
    }

    // As members the fakes are built before SetUp creates the tool, and GoogleTest makes a new
    // fixture object for each test, so nothing recorded carries over.
    FakePlacementHud hud;
    FakeDialogs dialogs;
    FakeShop shop;
    FakeGains gains;
    BuildingPlacement* placement = nullptr;
    Building* house = nullptr;
    Building* other = nullptr;
};

// The vocabulary of the touch table; Run turns each value into one call on the tool or one HUD
// callback.
enum class Step { TouchOn, Hold, LongPress, TouchOff, QuickTap, DragToC, DragOntoB, Confirm, Delete };

struct TouchCase {
    const char* Name;
    std::vector<Step> Steps;
    bool Editing;
    // Where the house stands landed afterwards; none when it is gone, or still lifted while editing.
    std::optional<Vector2i> LandedAt;
    // Compared with both the tool's status selection and the dialog fake, so false also demands
    // that neither of them names the house.
    bool StatusShown = false;
    int CoinsBack = 0;
};

using S = Step;
// Order within a row matters. DragMoves lifts the finger before it drags, showing that a lifted
// building follows a later touch, while DropLands drags within the first touch and confirms after
// the release. The taken-spot row confirms over B and expects the house back at A, with the edit
// over.
const TouchCase kTouchCases[] = {
    {"TapSelects", {S::TouchOn, S::QuickTap, S::TouchOff}, false, kA, true},
    {"LongPressLifts", {S::TouchOn, S::Hold, S::LongPress, S::TouchOff}, true, std::nullopt},
    {"DragMoves", {S::TouchOn, S::LongPress, S::TouchOff, S::DragToC}, true, std::nullopt},
    {"DropLands", {S::TouchOn, S::LongPress, S::DragToC, S::TouchOff, S::Confirm}, false, kC},
    {"DropOnATakenSpotReturns", {S::TouchOn, S::LongPress, S::DragOntoB, S::TouchOff, S::Confirm}, false, kA},
    {"DeleteRefundsInFull",
     {S::TouchOn, S::LongPress, S::TouchOff, S::Delete},
     false,
     std::nullopt,
     false,
     150},
};

class TouchSequenceTest : public BuildingPlacementTest, public ::testing::WithParamInterface<TouchCase> {
protected:
    // An ASSERT in here returns from Run alone, so the loop in the test body goes on with the next
    // step. Its use before hud.Confirm and hud.Delete keeps an empty callback from being called.
    void Run(Step step) {
        switch (step) {
        case S::TouchOn:
            placement->TouchOn(house);
            break;
        case S::Hold:
            placement->TouchHeld(0.6f);
            // The progress is expected to be the very value passed to TouchHeld, hence the exact
            // comparison without a tolerance.
            EXPECT_EQ(placement->GetPreSelectLerp(house), 0.6f);
            EXPECT_TRUE(placement->IsSelectingBuilding());
            break;
        case S::LongPress:
            placement->LongTouch_Edit(house);
            break;
        case S::TouchOff:
            placement->TouchOff(nullptr, true);
            break;
        case S::QuickTap:
            placement->QuickTouch_CollectOrShowStatus(house, house->GetTransform()->Position());
            break;
        case S::DragToC:
            // TouchMoved returns true while a building follows the finger; the reset test below
            // relies on false once nothing does.
            EXPECT_TRUE(placement->TouchMoved(Over(kC)));
            break;
        case S::DragOntoB:
            EXPECT_TRUE(placement->TouchMoved(Over(kB)));
            break;
        case S::Confirm:
            ASSERT_TRUE(hud.Confirm) << "the HUD offers confirm once the finger is up";
            hud.Confirm();
            break;
        case S::Delete:
            ASSERT_TRUE(hud.Delete) << "a landed building can be deleted";
            hud.Delete();
            break;
        }
    }
};

// Replays one row and checks the end state. Each row contains a TouchOff, so the pre-selection
// must be over in all of them, even where the edit itself is still open.
TEST_P(TouchSequenceTest, EndsInTheExpectedState) {
    const TouchCase& c = GetParam();
    for (Step step : c.Steps) {
        Run(step);
    }
    EXPECT_FALSE(placement->IsSelectingBuilding());
    EXPECT_EQ(placement->IsEditMode(), c.Editing);
    EXPECT_EQ(placement->SelectedBuildingForStatus() == house, c.StatusShown);
    EXPECT_EQ(dialogs.StatusShown == house, c.StatusShown);
    EXPECT_EQ(gains.Coins, c.CoinsBack);
    // The checks above must hold at once. The frame lets a pending destruction take effect before
    // the map is read.
    engine.RunFrame();
    if (c.LandedAt) {
        EXPECT_EQ(map->GetBuilding(*c.LandedAt), house);
        EXPECT_TRUE(house->Landed());
    } else if (c.Editing) {
        EXPECT_FALSE(house->Landed());
        EXPECT_EQ(placement->SelectedBuildingForEdit(), house);
        EXPECT_EQ(hud.Header, "Title of House1");
    } else {
        EXPECT_EQ(map->GetBuilding(kA), nullptr) << "deleted";
    }
}

// GoogleTest builds the test names from this suffix, so a row's Name must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Touches, TouchSequenceTest, ::testing::ValuesIn(kTouchCases),
                         [](const ::testing::TestParamInfo<TouchCase>& info) {
                             return std::string(info.param.Name);
                         });

// One lifted house is dragged over five tiles without releasing the finger, and footer and
// validity must follow each move. The zone is added to the layout before the reset, so that the
// new game starts with it.
TEST_F(BuildingPlacementTest, TheFooterNamesWhyASpotIsRefusedAndTheConfirmFollowsIt) {
    AddLayoutZone("1", {{EntityType::FarmA, kPlay + Vector2i{20, 20}}});
    tiers->ResetForNewGame();
    LongPress(house);
    ASSERT_TRUE(placement->IsEditMode());
    // The offset (-3, 2) lies left of the play area, and (21, 21) is one tile in from the zone's
    // building at (20, 20), so locked land counts as unbuildable too. A is valid at the end
    // because the lifted house does not block its own old tile.
    const struct {
        Vector2i Tile;
        const char* Footer;
        bool Valid;
    } cases[] = {
        {kB, "Building overlaps another building", false},
        {kC, "OK to place here", true},
        {kPlay + Vector2i{-3, 2}, "Building is outside buildable area", false},
        {kPlay + Vector2i{21, 21}, "Building is outside buildable area", false},
        {kA, "OK to place here", true},
    };
    for (const auto& c : cases) {
        placement->TouchMoved(Over(c.Tile));
        EXPECT_EQ(hud.Footer, c.Footer) << c.Tile.ToString();
        EXPECT_EQ(hud.Valid, c.Valid) << c.Tile.ToString();
        EXPECT_FALSE(hud.HasTarget()) << "the buttons vanish while dragging";
    }
}

// Deleting pays out through the gains fake: 150 coins and two cards of the house's own type, with
// one floating text 1.5 units above the tile where the house stood.
TEST_F(BuildingPlacementTest, DeletingRefundsTheCurrentLevelInCoinsAndCardsWithTheRefundText) {
    LongPress(house);
    placement->DeletePlacement();
    EXPECT_EQ(gains.Coins, 150);
    EXPECT_EQ(gains.Cards, 2);
    EXPECT_EQ(gains.CardType, EntityType::House1);
    // Asserted rather than expected, since the next lines index the first entry.
    ASSERT_EQ(hud.FloatingTexts.size(), 1u);
    EXPECT_EQ(hud.FloatingTexts[0].second,
              Utils::RichTextColor("Full Refund", cards->GetRarityColor(EntityRarity::Rarity1)));
    EXPECT_EQ(hud.FloatingTexts[0].first, Over(kA) + platform::Vector3(0.0f, 1.5f, 0.0f));
    EXPECT_FALSE(hud.IsOpen);
    EXPECT_FALSE(placement->IsEditMode());
}

// Spawning from the shop enters edit mode directly, with no touch, so the HUD has a target and a
// footer at once. The coins are exactly enough: 90 before the confirm and 0 after it.
TEST_F(BuildingPlacementTest, AShopCardStartsTurnedThreeQuartersWithoutDeleteAndLandsOnAFreeTile) {
    currency->SetCoins(90, true);
    placement->SpawnBuildingFromShop(EntityType::House2, false);
    Building* fresh = placement->SelectedBuildingForEdit();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->m_entityType, EntityType::House2);
    EXPECT_EQ(Heading(*fresh), 270);
    EXPECT_EQ(fresh->TileSize(), (Vector2i{1, 2}));
    EXPECT_FALSE(fresh->Purchased);
    EXPECT_FALSE(fresh->Landed());
    EXPECT_EQ(dialogs.Closed, std::vector<std::string>{"UIShop"});
    EXPECT_TRUE(hud.IsOpen);
    EXPECT_EQ(hud.Footer, "OK to place here");
    EXPECT_TRUE(hud.HasTarget());
    EXPECT_FALSE(hud.Delete) << "a card from the shop cannot be deleted";

    // Read before the confirm, so that the landing is checked against the tile the card was
    // hovering over.
    const Vector2i tile = fresh->TilePos();
    hud.Confirm();
    EXPECT_FALSE(placement->IsEditMode());
    EXPECT_TRUE(fresh->Landed());
    // The footprint is 1 by 2, so this asks for its second tile and shows that the whole footprint
    // is entered in the map, not just the origin.
    EXPECT_EQ(map->GetBuilding(tile + Vector2i{0, 1}), fresh);
    EXPECT_TRUE(map->IsInPlayGrid(tile, fresh->TileSize()));
    EXPECT_EQ(currency->Coins(), 0);
}

// The colour must agree with Landable wherever the spawn puts the card, so the first check does
// not depend on the chosen tile; the move onto A then forces the refused case.
TEST_F(BuildingPlacementTest, AShopCardShowsItsFootprintOverlayPaintedForWhereItHovers) {
    building_test::RegisterOverlayTemplate();
    map->m_buildingBasePrefab = building_test::kOverlayTemplate;
    placement->SpawnBuildingFromShop(EntityType::House1, false);
    // The template is needed just for the spawn. Removing it ahead of the assertions means that an
    // early return cannot leave it in the shared library for later tests.
    platform::TemplateLibrary::Remove(building_test::kOverlayTemplate);
    Building* fresh = placement->SelectedBuildingForEdit();
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh->GridObject(), nullptr);
    EXPECT_TRUE(fresh->GridObject()->ActiveSelf());
    EXPECT_EQ(BuildingGrid::GetColor(0, 0),
              fresh->Landable() ? platform::Color::Green() : platform::Color::Red());

    fresh->Move(kA);
    EXPECT_EQ(BuildingGrid::GetColor(0, 0), platform::Color::Red()) << "over the house at A";
    hud.Cancel();
}

// 89 coins are one short of the 90 that the same card takes in the test above, which makes this
// the closest failing purchase.
TEST_F(BuildingPlacementTest, ConfirmingAShopCardThePlayerCannotPayForRemovesItAndEndsTheEdit) {
    currency->SetCoins(89, true);
    placement->SpawnBuildingFromShop(EntityType::House2, false);
    // A Ref reads as null once its object is destroyed, so it can be checked after the frame,
    // where a raw pointer would dangle.
    platform::Ref<Building> fresh = placement->SelectedBuildingForEdit();
    ASSERT_NE(fresh.Get(), nullptr);
    hud.Confirm();
    engine.RunFrames(1);
    EXPECT_FALSE(placement->IsEditMode());
    EXPECT_EQ(fresh.Get(), nullptr) << "no lifted card is left behind";
    EXPECT_EQ(currency->Coins(), 89);
}

// A card that was never bought gives nothing back: no coins and no floating text. The shop reopens
// on the card's tab at once, but scrolls to the card a little later, so the test looks before and
// after three frames.
TEST_F(BuildingPlacementTest, CancellingAShopCardRemovesItWithoutRefundAndReopensTheShopAtTheCard) {
    placement->SpawnBuildingFromShop(EntityType::House2, false);
    Building* fresh = placement->SelectedBuildingForEdit();
    ASSERT_NE(fresh, nullptr);
    hud.Cancel();
    EXPECT_FALSE(placement->IsEditMode());
    // No frame has run since the cancel, so the object is marked for destruction but can still be
    // asked.
    EXPECT_TRUE(fresh->GetGameObject()->IsDestroying());
    EXPECT_EQ(gains.Coins, 0);
    EXPECT_TRUE(hud.FloatingTexts.empty());
    EXPECT_EQ(shop.ShownType, ShopType::WorkRest);
    EXPECT_EQ(shop.TabOnOpen, 4);
    EXPECT_EQ(shop.ScrolledTo, EntityType::None) << "the scroll waits a moment";
    for (int i = 0; i < 3; ++i) {
        engine.RunFrame();
    }
    EXPECT_EQ(shop.ScrolledTo, EntityType::House2);
    EXPECT_TRUE(shop.PlayRefund);
}

// Both the tile and the heading are changed before the cancel, so restoring just one of them would
// fail. The checks run without a frame, so the return has to be immediate.
TEST_F(BuildingPlacementTest, CancellingAMovedBuildingPutsItBackAtItsTileAndHeading) {
    LongPress(house);
    placement->TouchMoved(Over(kC));
    placement->TouchOff(nullptr, false);
    placement->RotatePlacement();
    hud.Cancel();
    EXPECT_FALSE(placement->IsEditMode());
    EXPECT_EQ(map->GetBuilding(kA), house);
    EXPECT_EQ(Heading(*house), 0);
    EXPECT_EQ(map->GetBuilding(kC), nullptr);
}

// Neither half calls TouchOff, so Reset has to end an edit with the finger still down. A purchased
// house goes back to A, a new card is destroyed.
TEST_F(BuildingPlacementTest, UnloadingMidDragPutsAnOldBuildingBackAndRemovesANewOne) {
    placement->TouchOn(house);
    placement->LongTouch_Edit(house);
    placement->TouchMoved(Over(kC));
    // Set by hand so that the test can see Reset clear it.
    placement->DisableStatusUI = true;
    placement->Reset();
    EXPECT_FALSE(placement->IsEditMode());
    EXPECT_FALSE(placement->DisableStatusUI);
    EXPECT_TRUE(house->Landed());
    EXPECT_EQ(map->GetBuilding(kA), house);

    placement->SpawnBuildingFromShop(EntityType::House2, true);
    Building* fresh = placement->SelectedBuildingForEdit();
    ASSERT_NE(fresh, nullptr);
    placement->TouchMoved(Over(kC));
    placement->Reset();
    EXPECT_FALSE(placement->IsEditMode());
    EXPECT_TRUE(fresh->GetGameObject()->IsDestroying());
    EXPECT_FALSE(placement->TouchMoved(Over(kA))) << "nothing follows the finger after the reset";
}

// Despite the variable's name the building is a GapTile. IsSpecialBuilding is asserted first
// because both refusals, of the lift and of the status tap, are tested for that flag.
TEST_F(BuildingPlacementTest, SpecialBuildingsCanNeitherBeLiftedNorTappedForStatus) {
    Building* farm = Place(EntityType::GapTile, kPlay + Vector2i{30, 20});
    ASSERT_NE(farm, nullptr);
    ASSERT_TRUE(farm->IsSpecialBuilding);
    placement->TouchOn(farm);
    placement->LongTouch_Edit(farm);
    EXPECT_FALSE(placement->IsEditMode());
    EXPECT_TRUE(farm->Landed());
    placement->QuickTouch_CollectOrShowStatus(farm, farm->GetTransform()->Position());
    EXPECT_EQ(dialogs.StatusShown, nullptr);
    EXPECT_TRUE(dialogs.Opened.empty());
}

// Zone 1 is boxed in by zone 2 and the play grid's corner; zone 2 borders free land.
TEST_F(BuildingPlacementTest, ATapOnAZoneGivesFeedbackOrOpensItsDialogAndTheSelectionEndsWithTheZone) {
    AddLayoutZone("1", {{EntityType::FarmA, kPlay}});
    AddLayoutZone("2",
                  {{EntityType::FarmA, kPlay + Vector2i{3, 0}}, {EntityType::FarmA, kPlay + Vector2i{0, 3}}});
    tiers->ResetForNewGame();
    Building* boxedIn = ZoneBuildingAt(kPlay);
    Building* open = ZoneBuildingAt(kPlay + Vector2i{3, 0});
    ASSERT_NE(boxedIn, nullptr);
    ASSERT_NE(open, nullptr);
    const platform::Vector3 point(1.0f, 0.5f, 2.0f);

    placement->QuickTouch_CollectOrShowStatus(boxedIn, point);
    // Guards the dereferences that follow.
    ASSERT_TRUE(hud.ExpansionFeedback);
    EXPECT_EQ(hud.ExpansionFeedback->Text, "Expand out here to unlock!");
    EXPECT_FALSE(hud.ExpansionFeedback->PopFeedback);
    EXPECT_EQ(hud.ExpansionFeedback->Point, point);

    tiers->RestoreExpansionsLevel(1);
    placement->QuickTouch_CollectOrShowStatus(open, point);
    EXPECT_EQ(hud.ExpansionFeedback->Text, "8") << "the medium zone's population at tier 1";
    EXPECT_TRUE(hud.ExpansionFeedback->PopFeedback);
    EXPECT_TRUE(dialogs.Opened.empty());

    tiers->RestoreExpansionsLevel(0);
    placement->QuickTouch_CollectOrShowStatus(open, point);
    EXPECT_EQ(dialogs.Opened, std::vector<std::string>{"DialogExpansionZone"});
    EXPECT_EQ(placement->SelectedBuildingForStatus(), open);

    // The selection must drop the zone's building in the same call, before any frame, so that
    // nobody reads a pointer to a destroyed building; the second check shows that it stays
    // cleared.
    ExpansionZones::DespawnZone(2);
    EXPECT_EQ(placement->SelectedBuildingForStatus(), nullptr) << "cleared within the frame of the despawn";
    engine.RunFrame();
    EXPECT_EQ(placement->SelectedBuildingForStatus(), nullptr);
}

} // namespace
