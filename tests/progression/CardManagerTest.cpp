/*
 * Drives CardManager through its card states and checks what it reports, saves and restores. The
 * fixture builds a small building table first and the manager after it, and a subscription
 * collects the types announced by OnCardFound. The tests then either write a card record directly
 * or bring it about through the manager's calls, and read back state, viewed flag and level. The
 * save tests pass a snapshot through JSON, so they also pin the numbers that a save file holds.
 * Asking for a card's state can create its record, so the order of the queries matters in several
 * tests.
 */
#include "progression/CardManager.h"

#include "FakePorts.h"
#include "buildings/Building.h"
#include "buildings/BuildingData.h"
#include "buildings/BuildingDatabase.h"
#include "buildings/BuildingLevel.h"
#include "core/Entity.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using progression_test::FakeFlyIn;

// A card manager beside a building table of three types, one of them a hidden card.
class CardManagerTest : public testing::Test {
protected:
    // The type entries and their levels are in place before BuildingDatabase is added, and the
    // database before CardManager, so neither component starts beside a half-built table.
    void SetUp() override {
        // This switch is static and outlasts the fixture, which is why TearDown turns it back on
        // for the tests that follow.
        platform::Log::SetConsoleEnabled(false);
        platform::GameObject* table = platform::GameObject::Create("BuildingDatabase");
        m_house = AddData(table, EntityType::House1, EntityRarity::Rarity0, false);
        m_power = AddData(table, EntityType::WorkplacePower1, EntityRarity::Rarity2, false);
        m_hidden = AddData(table, EntityType::Decoration1, EntityRarity::Rarity1, true);
        table->AddComponent<BuildingDatabase>();
        m_cards = platform::GameObject::Create("CardManager")->AddComponent<CardManager>();
        // The callback writes into this fixture, so the subscription is kept as a member and ends
        // with it.
        m_found = platform::EventSubscription(CardManager::OnCardFound,
                                              [this](EntityType type) { m_foundTypes.push_back(type); });
    }

    void TearDown() override { platform::Log::SetConsoleEnabled(true); }

    // Adds one building type as a child of the table, with its rarity, hidden flag and a single
    // level; that one level is why the tests can only set card level 1.
    static BuildingData* AddData(platform::GameObject* table, EntityType type, EntityRarity rarity,
                                 bool hidden) {
        platform::GameObject* child = platform::GameObject::Create(platform::EnumToString(type));
        child->GetTransform()->SetParent(table->GetTransform());
        auto* data = child->AddComponent<BuildingData>();
        data->m_entityType = type;
        data->m_entityRarity = rarity;
        data->m_hiddenCard = hidden;
        data->m_title = platform::EnumToString(type);
        // The table refuses a type without levels.
        platform::GameObject::Create("Level1", child->GetTransform())->AddComponent<BuildingLevel>();
        return data;
    }

    // The snapshot as the save file holds it, read back.
    static CardManager::Snapshot ThroughJson(const CardManager::Snapshot& snapshot) {
        return platform::FromJson<CardManager::Snapshot>(platform::ToJson(snapshot)).value();
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // pointers below are plain references to components, which the fixture does not delete.
    platform::Engine m_engine;
    CardManager* m_cards = nullptr;
    BuildingData* m_house = nullptr;
    BuildingData* m_power = nullptr;
    BuildingData* m_hidden = nullptr;
    platform::EventSubscription m_found;
    std::vector<EntityType> m_foundTypes;
};

// Each value stands for one CardManager call, chosen in the switch of the transition test.
enum class CardEvent { Unlock, Found, Reveal, View };

// One row: the record a card starts with, the call made on it, and the state, viewed flag and
// event expected afterwards.
struct TransitionCase {
    const char* Name;
    std::optional<EntityState> From; // none: the type has no record yet
    // Has no effect when From is empty, because then no record is written.
    bool FromViewed;
    CardEvent Event;
    EntityState To;
    bool ToViewed;
    // True in just one row: going from Undiscovered to Discovered. Locked and Hidden cards also
    // become Discovered, but silently.
    bool RaisesFound;
};

TEST_F(CardManagerTest, CardStatesFollowTheirTransitions) {
    using enum EntityState;
    // For example, "reveal discovered and viewed" starts at Discovered with the flag set;
    // RevealCards takes it back to Undiscovered, clears the flag and raises nothing. Viewing
    // sticks only on a Discovered card.
    const std::vector<TransitionCase> cases = {
        {"unlock a new type", std::nullopt, false, CardEvent::Unlock, Undiscovered, false, false},
        {"unlock locked", Locked, false, CardEvent::Unlock, Undiscovered, false, false},
        {"unlock keeps discovered", Discovered, true, CardEvent::Unlock, Discovered, true, false},
        {"unlock keeps hidden", Hidden, false, CardEvent::Unlock, Hidden, false, false},
        {"first card of undiscovered", Undiscovered, false, CardEvent::Found, Discovered, false, true},
        {"card of locked", Locked, false, CardEvent::Found, Discovered, false, false},
        {"card of hidden", Hidden, false, CardEvent::Found, Discovered, false, false},
        {"another card of discovered", Discovered, true, CardEvent::Found, Discovered, true, false},
        {"reveal discovered and viewed", Discovered, true, CardEvent::Reveal, Undiscovered, false, false},
        {"reveal hidden", Hidden, false, CardEvent::Reveal, Undiscovered, false, false},
        {"view discovered", Discovered, false, CardEvent::View, Discovered, true, false},
        {"view undiscovered", Undiscovered, false, CardEvent::View, Undiscovered, false, false},
        {"view locked", Locked, false, CardEvent::View, Locked, false, false},
    };
    const EntityType type = EntityType::House1;
    for (const TransitionCase& c : cases) {
        // All rows share one manager and one type, so the record and the events of the previous
        // row must go first; otherwise a row without a From would not start without a record.
        m_cards->ResetForNewGame();
        m_foundTypes.clear();
        if (c.From) {
            // Writes the record through the reference from GetCard, bypassing the transitions, so
            // the setup itself raises no event.
            m_cards->GetCard(type) = CardManager::CardData{*c.From, EntityType::None, c.FromViewed, 0};
        }
        const EntityType list[] = {type};
        switch (c.Event) {
        case CardEvent::Unlock:
            m_cards->UnlockCards(list);
            break;
        case CardEvent::Found:
            // CardFound takes the building's data instead of its type; m_house is the entry of
            // House1, so this hits the same card as the other calls.
            m_cards->CardFound(*m_house);
            break;
        case CardEvent::Reveal:
            m_cards->RevealCards(list);
            break;
        case CardEvent::View:
            m_cards->SetCardViewed(type);
            break;
        }
        EXPECT_EQ(m_cards->GetCard(type).m_state, c.To) << c.Name;
        EXPECT_EQ(m_cards->IsCardViewed(type), c.ToViewed) << c.Name;
        // Comparing whole lists checks the type and also that the event came exactly once or not
        // at all.
        EXPECT_EQ(m_foundTypes, c.RaisesFound ? std::vector<EntityType>{type} : std::vector<EntityType>{})
            << c.Name;
    }
}

TEST_F(CardManagerTest, ARevealedCardIsFoundAgainWithItsEvent) {
    const EntityType list[] = {EntityType::House1};
    m_cards->UnlockCards(list);
    m_cards->CardFound(*m_house);
    m_cards->CardFound(*m_house);
    EXPECT_EQ(m_foundTypes.size(), 1u) << "only the first card raises the event";
    // Puts the card back to Undiscovered, the one state from which a find raises the event, so the
    // third find brings the count from 1 to 2.
    m_cards->RevealCards(list);
    m_cards->CardFound(*m_house);
    EXPECT_EQ(m_foundTypes.size(), 2u);
}

TEST_F(CardManagerTest, AHiddenCardStaysHiddenThroughASaveButOnlyWhenAskedBeforeItHadARecord) {
    // This query creates the record, and the hidden flag of the building data is applied at that
    // moment. It has to come before the snapshot, which otherwise would have no Hidden card to
    // carry.
    EXPECT_EQ(m_cards->GetCardState(*m_hidden), EntityState::Hidden);
    EXPECT_FALSE(m_cards->IsCardLocked(*m_hidden));
    const CardManager::Snapshot saved = ThroughJson(m_cards->TakeSnapShot());
    m_cards->Restore(&saved);
    EXPECT_EQ(m_cards->GetCardState(*m_hidden), EntityState::Hidden);

    // Restoring nothing discards the Hidden record and gives the card buildings fresh ones, so the
    // query below finds a record and does not apply the hidden flag.
    m_cards->Restore(nullptr);
    EXPECT_EQ(m_cards->GetCardState(*m_hidden), EntityState::Locked)
        << "a hidden card whose first record comes from a load is Locked";
}

TEST_F(CardManagerTest, ASnapshotSavesTypesAndStatesAsNumbersAndARestoreFillsEveryCardBuilding) {
    EXPECT_EQ(m_cards->GetCardState(*m_power), EntityState::Locked);
    m_cards->CardFound(*m_house);
    m_cards->SetCardViewed(EntityType::House1);
    // The only level this table gives House1; a level its building lacks is repaired on restore.
    m_cards->SetCardLevel(EntityType::House1, 1);

    const platform::Json json = platform::ToJson(m_cards->TakeSnapShot());
    ASSERT_EQ(json["m_cardData"].size(), 2u) << "the asked-about Locked card is saved too";
    // WorkplacePower1 got its record first and House1 second, so House1 is at index 1 although its
    // key 2000 is lower than the other's 3000.
    const platform::Json& house = json["m_cardData"][1];
    EXPECT_EQ(house["m_key"], 2000);
    // 2 is Discovered. Saved games hold these numbers, so renumbering the enum would change what
    // an existing save means.
    EXPECT_EQ(house["m_state"], 2);
    EXPECT_EQ(house["m_viewed"], true);
    EXPECT_EQ(house["m_level"], 1);

    // Clears the manager so that the values checked below can only come from the snapshot.
    m_cards->ResetForNewGame();
    const CardManager::Snapshot saved = platform::FromJson<CardManager::Snapshot>(json).value();
    m_cards->Restore(&saved);
    // Two cards were saved, yet the count is that of all card building types: the restore adds the
    // rest as Locked, including Attraction1, which this fixture's table does not contain.
    EXPECT_EQ(m_cards->CardCount(), static_cast<int>(Entity::CardBuildingTypes.size()));
    EXPECT_EQ(m_cards->GetCard(EntityType::House1).m_state, EntityState::Discovered);
    EXPECT_TRUE(m_cards->IsCardViewed(EntityType::House1));
    EXPECT_EQ(m_cards->GetCardLevel(EntityType::House1), 1);
    EXPECT_EQ(m_cards->GetCard(EntityType::Attraction1).m_state, EntityState::Locked);
}

TEST_F(CardManagerTest, BrokenSavedCardsAreLoggedAndSkippedWithoutLosingTheGoodOnes) {
    // The entries are, in order: a good House1, a second House1, an unknown type, an unknown
    // state, and a good Recreation2 that must still load after the three bad ones.
    const char* text = R"({"m_cardData": [
        {"m_state": 2, "m_key": 2000, "m_viewed": true, "m_level": 0},
        {"m_state": 1, "m_key": 2000, "m_viewed": false, "m_level": 0},
        {"m_state": 2, "m_key": 123456, "m_viewed": false, "m_level": 0},
        {"m_state": 9, "m_key": 3000, "m_viewed": true, "m_level": 0},
        {"m_state": 1, "m_key": 4001, "m_viewed": false, "m_level": 0}]})";
    const auto saved =
        platform::FromJson<CardManager::Snapshot>(platform::ParseJsonObject(text).value()).value();
    // Starts after the parsing, so the count of three covers the restore alone. The parser takes
    // the odd numbers as they are; Restore is what judges them.
    platform::LogCapture log;
    m_cards->Restore(&saved);

    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Error, "[CardManager] skipped duplicate saved card [House1]"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "[CardManager] skipped saved card of undefined EntityType [123456]"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                             "[CardManager] skipped saved card [WorkplacePower1] with undefined state 9"));
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 3u);
    EXPECT_EQ(m_cards->GetCard(EntityType::House1).m_state, EntityState::Discovered)
        << "the first entry wins";
    // The skipped entry leaves this card without a saved record, so it is filled in like one
    // missing from the save.
    EXPECT_EQ(m_cards->GetCard(EntityType::WorkplacePower1).m_state, EntityState::Locked);
    EXPECT_EQ(m_cards->GetCard(EntityType::Recreation2).m_state, EntityState::Undiscovered);
    EXPECT_EQ(m_cards->CardCount(), static_cast<int>(Entity::CardBuildingTypes.size()));
}

TEST_F(CardManagerTest, DeployedCardsFlyOnlyForTypesWithBuildingData) {
    // DeployCards is not handed a fly-in, so this object only has to exist while the cards are
    // deployed. Attraction6 has no entry in the fixture's table and therefore starts no flight.
    FakeFlyIn flyIn;
    m_cards->DeployCards(EntityType::WorkplacePower1, 3);
    m_cards->DeployCards(EntityType::Attraction6, 2);
    ASSERT_EQ(flyIn.Cards.size(), 1u);
    EXPECT_EQ(flyIn.Cards[0].Type, EntityType::WorkplacePower1);
    EXPECT_EQ(flyIn.Cards[0].Count, 3);
}

TEST_F(CardManagerTest, PresentationFallsBackToTheCommonRarityAndNoKind) {
    EXPECT_EQ(m_cards->GetRarityName(EntityRarity::None), "Common");
    EXPECT_EQ(m_cards->GetRarityName(EntityRarity::Rarity3), "Epic");
    // A value outside the named rarities gets the common colour, just as None gets the common
    // name.
    EXPECT_EQ(m_cards->GetRarityColor(static_cast<EntityRarity>(7)), m_cards->m_commonColor);
    EXPECT_EQ(m_cards->GetBuilingTypeName(nullptr), "");
    EXPECT_EQ(m_cards->GetBuilingTypeSprite(nullptr), nullptr);

    auto* house = platform::GameObject::Create("House")->AddComponent<Building>();
    house->m_entityType = EntityType::House1;
    EXPECT_EQ(m_cards->GetBuilingTypeName(house), m_cards->m_homeName);
    // The same building is given another type, which shows that the name follows the type at the
    // time of the call; a road belongs to no named kind.
    house->m_entityType = EntityType::RoadStraight;
    EXPECT_EQ(m_cards->GetBuilingTypeName(house), "");
}

} // namespace
