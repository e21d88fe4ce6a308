/*
 * Checks how expansion zones are laid out, priced, bordered, bought, saved and highlighted. Most
 * tests describe zone groups with AddLayoutZone, let ResetForNewGame turn them into buildings on
 * the map, and then find those buildings by tile. The zone number runs from the group's name into
 * m_extraData and ties the buildings of a zone together. The price comes from two sources: the
 * zone's building count picks the list, the expansions level picks the entry. The layout has to be
 * complete before ResetForNewGame, and a reload restores the map snapshot first and the level
 * second.
 */
#include "map/ExpansionFixture.h"
#include "progression/EntityState.h"
#include "render/OutlineCamera.h"

#include <vector>

namespace {

using expansion_test::ExpansionFixture;
using expansion_test::LayoutRow;
using Size = ExpansionTiers::ZoneSize;
using Cost = ExpansionTiers::ExpansionCost;

class ExpansionZonesTest : public ExpansionFixture {};

TEST_F(ExpansionZonesTest, ZoneSizeFollowsTheBuildingCountAndEveryZoneBuildingListsItsCost) {
    const Vector2i p = kPlay;
    // The farms are 3 x 3, so offsets in steps of three put the zones edge to edge without
    // overlap.
    AddLayoutZone("1", {{EntityType::FarmA, p}});
    AddLayoutZone("2", {{EntityType::FarmA, p + Vector2i{3, 0}}, {EntityType::FarmA, p + Vector2i{6, 0}}});
    AddLayoutZone("3", {{EntityType::FarmA, p + Vector2i{9, 0}},
                        {EntityType::FarmA, p + Vector2i{12, 0}},
                        {EntityType::FarmA, p + Vector2i{15, 0}}});
    AddLayoutZone("4", {{EntityType::FarmA, p + Vector2i{0, 3}},
                        {EntityType::FarmA, p + Vector2i{3, 3}},
                        {EntityType::FarmA, p + Vector2i{6, 3}},
                        {EntityType::FarmA, p + Vector2i{9, 3}}});
    tiers->ResetForNewGame();

    // One, two and three buildings give small, medium and large. Zone 4 has four buildings and is
    // small again, so a count outside that range falls back to the small size.
    const struct {
        Vector2i Tile;
        Size Expected;
    } cases[] = {{p, Size::Small},
                 {p + Vector2i{3, 0}, Size::Medium},
                 {p + Vector2i{9, 0}, Size::Large},
                 {p + Vector2i{0, 3}, Size::Small}};
    for (const auto& c : cases) {
        Building* zone = ZoneBuildingAt(c.Tile);
        ASSERT_NE(zone, nullptr) << c.Tile.ToString();
        EXPECT_EQ(ExpansionZones::GetExpansionZoneSize(*zone), c.Expected) << c.Tile.ToString();
    }
    const Cost small{100, 1, 0};
    const Cost medium{300, 2, 0};
    const Cost large{500, 3, 0};
    // One cost per building, not per zone, in zone order: 1 small, 2 medium, 3 large and 4 small
    // make ten entries. The level is 0 after the reset, so these are the first entries of the
    // lists.
    const std::vector<Cost> expected = {small, medium, medium, large, large,
                                        large, small,  small,  small, small};
    EXPECT_EQ(ExpansionZones::GetExpansionCosts(), expected);
}

TEST_F(ExpansionZonesTest, CostsFollowTheZonesBoughtAndHoldTheLastEntryPastTheEndOfAList) {
    const struct {
        int Level;
        Cost Small;
        Cost Large;
    } cases[] = {
        {0, {100, 1, 0}, {500, 3, 0}},
        {1, {200, 2, 5}, {1000, 6, 12}},
        // The large list ends after two entries, the small one after three.
        {2, {400, 3, 10}, {1000, 6, 12}},
        {3, {400, 3, 10}, {1000, 6, 12}},
    };
    for (const auto& c : cases) {
        // The level is the index into the list. Level 2 reads the third small entry, {400, 3, 10},
        // while the large list has just two and stays at {1000, 6, 12}.
        tiers->RestoreExpansionsLevel(c.Level);
        EXPECT_EQ(tiers->GetCost(Size::Small), c.Small) << c.Level;
        EXPECT_EQ(tiers->GetCost(Size::Large), c.Large) << c.Level;
        EXPECT_EQ(tiers->GetCost(static_cast<Size>(7)), c.Small) << "an unknown size reads the small list";
    }
}

TEST_F(ExpansionZonesTest, ADamagedSavedLevelIsClampedWithALogLine) {
    // The accepted range includes 3, which equals the length of the longest list in the fixture. A
    // level of 3 is therefore kept without a warning although no list has an entry at that index.
    const struct {
        int Saved;
        int Restored;
        const char* Message;
    } cases[] = {
        {2, 2, nullptr},
        {3, 3, nullptr},
        {-4, 0, "saved ExpansionsLevel -4 is out of range: using 0"},
        {1000000, 3, "saved ExpansionsLevel 1000000 is out of range: using 3"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the warning of one case out of the count of the
        // next.
        platform::LogCapture log;
        tiers->RestoreExpansionsLevel(c.Saved);
        EXPECT_EQ(tiers->ExpansionsLevel(), c.Restored);
        if (c.Message != nullptr) {
            EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, c.Message)) << c.Saved;
        } else {
            EXPECT_EQ(log.Count(platform::LogLevel::Warning), 0u) << c.Saved;
        }
    }
}

// Three zones in a row along the play grid's bottom edge, the middle one boxed in by its neighbours, the
// grid's edge and a fourth zone above it.
TEST_F(ExpansionZonesTest, AZoneBordersTheBuildAreaOnlyThroughAnAccessibleSideTile) {
    const Vector2i p = kPlay;
    AddLayoutZone("1", {{EntityType::FarmA, p}});
    AddLayoutZone("2", {{EntityType::FarmA, p + Vector2i{3, 0}}});
    AddLayoutZone("3", {{EntityType::FarmA, p + Vector2i{6, 0}}});
    // With offsets from p, the middle zone covers x 3 to 5 and y 0 to 2. Its left side x = 2 lies
    // under zone 1, its right side x = 6 under zone 3, its top side y = 3 under zone 4, and y = -1
    // is off the play grid.
    AddLayoutZone("4", {{EntityType::FarmA, p + Vector2i{3, 3}}});
    tiers->ResetForNewGame();
    Building* left = ZoneBuildingAt(p);
    Building* middle = ZoneBuildingAt(p + Vector2i{3, 0});
    ASSERT_NE(middle, nullptr);
    // Only the diagonal neighbour (p + (2, 3)) of the middle zone is free: corners do not count.
    EXPECT_FALSE(ExpansionZones::IsNextToBuildArea(*middle));
    EXPECT_TRUE(ExpansionZones::IsNextToBuildArea(*left)) << "free land above";

    // An ordinary building beside a zone still counts as accessible.
    ASSERT_NE(Place(EntityType::House1, p + Vector2i{3, 6}), nullptr);
    EXPECT_TRUE(ExpansionZones::IsNextToBuildArea(p + Vector2i{3, 7}, {1, 1}));
    // A footprint of zero size has no side tiles to test, so the answer is false wherever it is
    // placed.
    EXPECT_FALSE(ExpansionZones::IsNextToBuildArea(p + Vector2i{3, 3}, {0, 0})) << "no tiles, no border";
    EXPECT_FALSE(ExpansionZones::IsAccessibleExpansion(p.x - 1, p.y)) << "outside the play grid";
    // The centre tile of the middle zone.
    EXPECT_FALSE(ExpansionZones::IsAccessibleExpansion(p.x + 4, p.y + 1)) << "under a zone";
    // The tile the house itself stands on: a tile is closed by a zone building, not by buildings
    // in general.
    EXPECT_TRUE(ExpansionZones::IsAccessibleExpansion(p.x + 3, p.y + 6)) << "under a house";
}

// A 4 x 2 farm turned a quarter takes 2 x 4 tiles, laid out and restored alike.
TEST_F(ExpansionZonesTest, ATurnedNonSquareZoneKeepsItsTilesThroughASaveAndReload) {
    const Vector2i tile = kPlay + Vector2i{10, 10};
    AddLayoutZone("7", {{EntityType::FarmB, tile, 90}});
    tiers->ResetForNewGame();
    Building* zone = ZoneBuildingAt(tile);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->TilePos(), tile);
    EXPECT_EQ(zone->TileSize(), (Vector2i{2, 4}));
    // The group name "7" has been read as a number and stored on the building.
    EXPECT_EQ(zone->m_extraData, 7);
    EXPECT_TRUE(zone->Landed());

    const Map::Snapshot saved = map->TakeSnapshot();
    map->Restore(&saved);
    engine.RunFrame();
    // Looked up afresh, because the restore replaces the map's content and the pointer from before
    // it must not be relied on.
    Building* restored = ZoneBuildingAt(tile);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->TilePos(), tile);
    EXPECT_EQ(restored->TileSize(), (Vector2i{2, 4}));
    // Offset (1, 3) is the far corner of a 2 x 4 footprint. Offset (2, 0) lies just beside it and
    // would be covered if the farm had come back unturned as 4 x 2.
    EXPECT_EQ(map->GetBuilding(tile + Vector2i{1, 3}), restored);
    EXPECT_EQ(map->GetBuilding(tile + Vector2i{2, 0}), nullptr);
}

TEST_F(ExpansionZonesTest, UnlocksAreCopiedOnLayoutAndReattachedOnceAfterARestore) {
    const Vector2i p = kPlay;
    AddLayoutZone("1", {{EntityType::FarmA, p}}, {EntityType::House2, EntityType::House1});
    AddLayoutZone("2", {{EntityType::FarmA, p + Vector2i{3, 0}}});
    // The capture opens before the badly named group is added and spans the reset, so the error is
    // caught whichever of the two steps logs it.
    platform::LogCapture log;
    AddLayoutZone("north", {{EntityType::FarmA, p + Vector2i{6, 0}}});
    tiers->ResetForNewGame();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "expansion zone group is not named by its zone number: north"));
    // The group without a number is left out, and the reset still lays out the other two.
    EXPECT_EQ(ZoneBuildingAt(p + Vector2i{6, 0}), nullptr);

    Building* withUnlock = ZoneBuildingAt(p);
    ASSERT_NE(withUnlock, nullptr);
    ExpansionUnlock* unlock = ExpansionZones::FindExpansionUnlock(*withUnlock);
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->m_unlocks, (std::vector<EntityType>{EntityType::House2, EntityType::House1}));
    // The marker keeps its offset from the building, as AddLayoutZone placed it.
    EXPECT_EQ(unlock->GetTransform()->LocalPosition(), platform::Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(ExpansionZones::HasExpansionUnlock(*withUnlock));
    EXPECT_FALSE(ExpansionZones::HasExpansionUnlock(*ZoneBuildingAt(p + Vector2i{3, 0})));

    const Map::Snapshot saved = map->TakeSnapshot();
    map->Restore(&saved);
    engine.RunFrame();
    // The save game restore attaches the unlocks; a second attach finds the first.
    tiers->RestoreExpansionsLevel(0);
    tiers->RestoreExpansionsLevel(0);
    Building* restored = ZoneBuildingAt(p);
    ASSERT_NE(restored, nullptr);
    // Two attaches after the restore must leave one marker; a second one would mean that the
    // attach does not look for an existing one.
    EXPECT_EQ(restored->GetGameObject()->GetComponentsInChildren<ExpansionUnlock>(true).size(), 1u);
    // The first child of the layout is group "1" and its first child the farm, so the lookup must
    // return the layout's own building and not a copy of it.
    EXPECT_EQ(ExpansionZones::GetPrefabExpansionZone(*restored),
              layout->GetTransform()->GetChild(0)->GetChild(0)->GetGameObject()->GetComponent<Building>());
}

TEST_F(ExpansionZonesTest, AZoneThatMatchesNoLayoutPositionIsRestoredWithoutAnUnlock) {
    AddLayoutZone("1", {{EntityType::FarmA, kPlay}}, {EntityType::House1});
    // Same type and zone number as the layout farm but 20 tiles off on both axes, so position is
    // the one thing that differs. The layout is not laid out here, which leaves this as the sole
    // zone building.
    Building* moved = Place(EntityType::FarmA, kPlay + Vector2i{20, 20}, 0, 1);
    ASSERT_NE(moved, nullptr);
    tiers->RestoreExpansionsLevel(0);
    EXPECT_EQ(ExpansionZones::GetPrefabExpansionZone(*moved), nullptr);
    EXPECT_EQ(ExpansionZones::FindExpansionUnlock(*moved), nullptr);
}

TEST_F(ExpansionZonesTest, BuyingAZoneFreesItsTilesSpendsCoinsThenCardsRevealsItsUnlocksAndRaisesTheTier) {
    const Vector2i p = kPlay;
    // Two buildings make this a medium zone. The unlock hangs on the first farm while the purchase
    // below goes through the second, so the unlock has to be found across the whole zone.
    AddLayoutZone("1", {{EntityType::FarmA, p}, {EntityType::FarmA, p + Vector2i{3, 0}}},
                  {EntityType::House2});
    AddLayoutZone("2", {{EntityType::FarmA, p + Vector2i{0, 3}}});
    tiers->ResetForNewGame();
    Building* zone = ZoneBuildingAt(p + Vector2i{3, 0});
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(cards->GetCard(EntityType::House2).m_state, EntityState::Locked);

    // A medium zone costs 300 coins and 2 cards at tier 0: either short refuses and changes nothing.
    for (const auto& [coins, expansionCards] : {std::pair{299, 5}, std::pair{1000, 1}}) {
        currency->SetCoins(coins, true);
        currency->SetExpansionCards(expansionCards, true);
        EXPECT_FALSE(tiers->BuyZone(*zone));
        EXPECT_EQ(currency->Coins(), coins);
        EXPECT_EQ(currency->ExpansionCards(), expansionCards);
        EXPECT_EQ(tiers->ExpansionsLevel(), 0);
    }

    currency->SetCoins(1000, true);
    currency->SetExpansionCards(5, true);
    EXPECT_TRUE(tiers->BuyZone(*zone));
    // 1000 - 300 = 700 coins and 5 - 2 = 3 cards.
    EXPECT_EQ(currency->Coins(), 700);
    EXPECT_EQ(currency->ExpansionCards(), 3);
    EXPECT_EQ(tiers->ExpansionsLevel(), 1);
    EXPECT_EQ(cards->GetCard(EntityType::House2).m_state, EntityState::Undiscovered);
    // The map is checked for freed tiles after a frame has run.
    engine.RunFrame();
    EXPECT_EQ(map->GetBuilding(p), nullptr);
    // Offset (4, 1) is the middle of the second farm and p a corner of the first: buying through
    // one building removes both.
    EXPECT_EQ(map->GetBuilding(p + Vector2i{4, 1}), nullptr);
    EXPECT_EQ(ExpansionZones::AllZoneBuildings().size(), 1u);
    EXPECT_EQ(tiers->GetCost(Size::Small), (Cost{200, 2, 5})) << "the next zone costs the next entry";

    // Reloaded: the bought zone stays gone and the tier stays raised.
    const Map::Snapshot saved = map->TakeSnapshot();
    // The map snapshot and the level are saved and restored by separate calls, so both are needed
    // to bring the purchase back.
    const int savedLevel = tiers->ExpansionsLevel();
    map->Restore(&saved);
    tiers->RestoreExpansionsLevel(savedLevel);
    engine.RunFrame();
    EXPECT_EQ(map->GetBuilding(p), nullptr);
    EXPECT_NE(ZoneBuildingAt(p + Vector2i{0, 3}), nullptr);
    EXPECT_EQ(tiers->ExpansionsLevel(), 1);
}

TEST_F(ExpansionZonesTest, AZoneWithoutUnlocksRevealsNothingAndThePopulationGateReadsTheTier) {
    AddLayoutZone("1", {{EntityType::FarmA, kPlay}});
    tiers->ResetForNewGame();
    Building* zone = ZoneBuildingAt(kPlay);
    ASSERT_NE(zone, nullptr);
    const int cardRecords = cards->CardCount();
    // Exactly the price of a small zone at level 0. Its population part is 0, so the gate is open
    // even without citizens.
    currency->SetCoins(100, true);
    currency->SetExpansionCards(1, true);
    EXPECT_TRUE(tiers->CanAffordPopulation(*zone));
    EXPECT_TRUE(tiers->BuyZone(*zone));
    EXPECT_EQ(cards->CardCount(), cardRecords);

    tiers->RestoreExpansionsLevel(1);
    // A lone building with zone number 2 counts as a small zone. At level 1 its entry is {200, 2,
    // 5}, which gives the population of 5 expected below.
    Building* next = Place(EntityType::FarmA, kPlay + Vector2i{10, 10}, 0, 2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(tiers->GetPopulationCost(*next), 5);
    EXPECT_FALSE(tiers->CanAffordPopulation(*next)) << "no citizens yet";
}

TEST_F(ExpansionZonesTest, TheHighlightOutlinesTheWholeZoneAndClearingItLeavesTheDimming) {
    auto* outline = platform::GameObject::Create("OutlineCamera")->AddComponent<OutlineCamera>();
    AddLayoutZone("1", {{EntityType::FarmA, kPlay}, {EntityType::FarmA, kPlay + Vector2i{3, 0}}});
    AddLayoutZone("2", {{EntityType::FarmA, kPlay + Vector2i{6, 0}}});
    tiers->ResetForNewGame();
    Building* zone = ZoneBuildingAt(kPlay);
    Building* sameZone = ZoneBuildingAt(kPlay + Vector2i{3, 0});
    Building* otherZone = ZoneBuildingAt(kPlay + Vector2i{6, 0});
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(sameZone, nullptr);
    ASSERT_NE(otherZone, nullptr);
    // Called with one building of zone 1, yet the outline has to reach the other farm and stop
    // short of zone 2, which touches it.
    ExpansionZones::HighLightExpansionZone(*zone);
    engine.RunFrame();
    EXPECT_EQ(zone->Model().OutlineIndex, 1);
    EXPECT_EQ(sameZone->Model().OutlineIndex, 1) << "every building of the zone";
    EXPECT_EQ(otherZone->Model().OutlineIndex, BuildingModel::OutlineIndexNone);
    // Kept for the comparison at the end, so the test does not depend on the exact dimming value.
    const float dimmed = outline->OutsideAlpha();
    EXPECT_LT(dimmed, 1.0f);

    // Cleared through the other farm: either building stands for the whole zone.
    ExpansionZones::ClearExpansionZoneHighLight(*sameZone);
    engine.RunFrame();
    EXPECT_EQ(zone->Model().OutlineIndex, BuildingModel::OutlineIndexNone);
    EXPECT_EQ(sameZone->Model().OutlineIndex, BuildingModel::OutlineIndexNone);
    // Exact equality is intended, since clearing must leave the value untouched rather than close
    // to it.
    EXPECT_EQ(outline->OutsideAlpha(), dimmed);
}

} // namespace
