/*
 * Exercises the shop against a live city: the card inventory, its saving and restoring, the tabs,
 * and the card info handed to the advisor. ShopFixture boots a saved game for each test, so the
 * tests act on singletons such as UIShop and CardManager that share one running scene. Inventory
 * tests change counts and read them back at once, while window tests go through Open and run
 * frames before they look. The UIShopTabsTest cases call static functions and need no scenario.
 */
#include "dialogs/UIShop.h"

#include "dialogs/ShowOnCardType.h"
#include "dialogs/UIShopItem.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDManager.h"
#include "hud/HUDResourcesGained.h"
#include "platform/math/Vector3.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/EnumNames.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "support/Scenario.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using scenario::Scenario;

class ShopFixture : public testing::Test {
protected:
    // The save is written first because the boot and the slot entry work from it. Each ASSERT ends
    // SetUp at the first failure, and gtest then skips the test body, so no test reads
    // UIShop::Instance without a city.
    void SetUp() override {
        scenario::WriteCityAfterTutorial(m_scenario.DataDir() / "Game1.json");
        ASSERT_TRUE(m_scenario.Boot());
        ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
        m_scenario.RunFrames(2);
    }

    static UIShop& Shop() { return *UIShop::Instance; }

    // Show is called from within a frame, and the 30 frames after it give the opening time to play
    // out before the caller inspects the window.
    void Open(ShopType type) {
        m_scenario.RunFrameCalling([type] { UIShop::Show(type, false); });
        m_scenario.RunFrames(30);
    }

    // gtest builds a new fixture object for each test, so each one starts with its own scenario.
    Scenario m_scenario;
};

// Held is the count before the call and Delta the argument to AddCards, negative to spend.
// Returned is expected twice: as the call's result and as the count read afterwards. EntryKept
// tells whether the inventory still has a key for the type.
struct InventoryCase {
    const char* Title;
    int Held;
    int Delta;
    int Returned;
    bool EntryKept;
};

class InventoryTest : public ShopFixture, public testing::WithParamInterface<InventoryCase> {};

TEST_P(InventoryTest, AddAndSpend) {
    const InventoryCase& c = GetParam();
    const EntityType type = EntityType::House2;
    // The city may already hold this card. Spending far more than it has leaves none, so each case
    // starts from an absent entry.
    Shop().SpendCards(type, 1000);
    if (c.Held > 0) {
        Shop().AddCards(type, c.Held);
    }
    // SpendMoreThanHeld: 2 held and a delta of -5 must give 0, not -3.
    EXPECT_EQ(Shop().AddCards(type, c.Delta), c.Returned);
    EXPECT_EQ(Shop().GetCardCount(type), c.Returned);
    // The count alone can't show this, as an absent entry also counts as 0. ZeroOnAbsent must not
    // create an entry, and SpendAll must remove the one it empties.
    EXPECT_EQ(Shop().Cards().Find(type) != nullptr, c.EntryKept) << "no entry holds 0 or less";
}

// The titles become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Shop, InventoryTest,
    testing::Values(InventoryCase{"AddToAbsent", 0, 3, 3, true}, InventoryCase{"AddToHeld", 2, 3, 5, true},
                    InventoryCase{"ZeroOnAbsent", 0, 0, 0, false}, InventoryCase{"ZeroOnHeld", 2, 0, 2, true},
                    InventoryCase{"SpendSome", 4, -1, 3, true}, InventoryCase{"SpendAll", 2, -2, 0, false},
                    InventoryCase{"SpendMoreThanHeld", 2, -5, 0, false},
                    InventoryCase{"SpendFromAbsent", 0, -1, 0, false}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(ShopFixture, CountsOfSeveralTypesAddUpWithRepeats) {
    // A new city holds one House1 and one Recreation2. House1 is listed twice and counted each
    // time: 1 + 1 + 1 = 3.
    Shop().ResetForNewGame();
    const std::array<EntityType, 3> types = {EntityType::House1, EntityType::House1, EntityType::Recreation2};
    EXPECT_EQ(Shop().GetCardCount(types), 3);
}

TEST_F(ShopFixture, SnapshotAddsTheBatchesStillFlyingWithoutChangingTheInventory) {
    const EntityType type = EntityType::House2;
    Shop().SpendCards(type, 1000);
    Shop().AddCards(type, 2);
    // Between frames, before either batch can land.
    CardManager::Instance->DeployCards(type, 3);
    // A second batch of the same type, so that the pending figures have to sum batches: 3 + 3 = 6.
    CardManager::Instance->DeployCards(type, 3);
    ASSERT_EQ(HUDResourcesGained::Instance->GetRemainingCards(type), 6);
    ASSERT_EQ(CardManager::Instance->PendingCards(type), 6);
    const UIShop::Snapshot snapshot = Shop().TakeSnapshot();
    ASSERT_TRUE(snapshot.Cards.has_value());
    const int64_t* saved = snapshot.Cards->Find(type);
    ASSERT_NE(saved, nullptr);
    // 2 held plus 6 in flight. A save made at this moment keeps the flying cards, while the live
    // count stays at 2 until they land.
    EXPECT_EQ(*saved, 8);
    EXPECT_EQ(Shop().GetCardCount(type), 2);
}

TEST_F(ShopFixture, RestoreDropsInvalidAndNegativeEntriesKeepsZerosAndLogsEach) {
    UIShop::Snapshot record;
    // Cards is optional, and a record without it makes Restore start a new city, so it has to be
    // engaged before entries are added.
    record.Cards.emplace();
    (*record.Cards)[EntityType::House1] = 0;
    (*record.Cards)[EntityType::House2] = -1;
    (*record.Cards)[EntityType::Citizen1_1] = 3;
    (*record.Cards)[EntityType::House3] = 4;
    // Drops what the boot logged, so the counts below cover only the Restore call.
    m_scenario.ClearLog();
    Shop().Restore(&record);

    // Find tells a stored zero from a missing entry; GetCardCount gives 0 for both. Restoring
    // differs here from AddCards, which drops an entry that reaches 0.
    EXPECT_NE(Shop().Cards().Find(EntityType::House1), nullptr) << "a saved zero stays";
    EXPECT_EQ(Shop().GetCardCount(EntityType::House1), 0);
    EXPECT_EQ(Shop().Cards().Find(EntityType::House2), nullptr);
    // The quantity of 3 is fine by itself; this entry is refused for its type.
    EXPECT_EQ(Shop().Cards().Find(EntityType::Citizen1_1), nullptr);
    EXPECT_EQ(Shop().GetCardCount(EntityType::House3), 4);
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("bad card in shop: EntityType=House2 Qty=-1"), 1);
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("bad card in shop: EntityType=Citizen1_1 Qty=3"), 1);
}

TEST_F(ShopFixture, CountsAtTheIntLimitSaturateAndCountsBeyondItAreRefusedOnRestore) {
    // Saved quantities are 64-bit while the shop counts in int. The entry one past the limit is
    // widened before the 1 is added, because kMax + 1 in int would overflow, which is undefined
    // behaviour.
    constexpr int kMax = std::numeric_limits<int>::max();
    UIShop::Snapshot record;
    record.Cards.emplace();
    (*record.Cards)[EntityType::House2] = kMax;
    (*record.Cards)[EntityType::House3] = int64_t{kMax} + 1;
    (*record.Cards)[EntityType::House4] = 7;
    m_scenario.ClearLog();
    Shop().Restore(&record);

    // An entry that is too large is refused as a whole, not cut down to kMax, and the log shows
    // its full 64-bit quantity.
    EXPECT_EQ(Shop().GetCardCount(EntityType::House3), 0);
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("bad card in shop: EntityType=House3 Qty=2147483648"), 1);
    EXPECT_EQ(Shop().GetCardCount(EntityType::House4), 7) << "the other entries stay";
    EXPECT_EQ(Shop().AddCards(EntityType::House2, 1), kMax);
    const std::array<EntityType, 2> twice = {EntityType::House2, EntityType::House2};
    // The sum over a list saturates as well: kMax + kMax is reported as kMax.
    EXPECT_EQ(Shop().GetCardCount(twice), kMax);

    HUDResourcesGained::Instance->DeployCards(EntityType::House2, 3, platform::Vector3(1.0f, 0.0f, 1.0f));
    // No frame runs after the deployment, so the 3 cards are still in the air. kMax + 3 is saved
    // as kMax, the largest quantity that Restore accepts.
    const UIShop::Snapshot saved = Shop().TakeSnapshot();
    ASSERT_TRUE(saved.Cards.has_value());
    ASSERT_NE(saved.Cards->Find(EntityType::House2), nullptr);
    EXPECT_EQ(*saved.Cards->Find(EntityType::House2), kMax) << "cards in the air saturate too";
}

TEST_F(ShopFixture, EveryChangeOfTheInventoryPulsesTheShopButtonUnlessItIsAlreadyPulsing) {
    platform::GameObject* button = HUDManager::Instance->m_hudButtonShop.Get();
    ASSERT_NE(button, nullptr);
    auto* pulse = button->GetComponent<platform::TweenAnimation>();
    ASSERT_NE(pulse, nullptr);
    // A delta of 0 is included: the call starts the pulse even though the count stays the same.
    for (const int delta : {0, 2, -1}) {
        // Ends any pulse left from the previous round or from entering the city. Without this,
        // IsPlaying below could be true without AddCards having started anything.
        pulse->Complete();
        m_scenario.RunFrames(1);
        ASSERT_FALSE(pulse->IsPlaying());
        Shop().AddCards(EntityType::House2, delta);
        EXPECT_TRUE(pulse->IsPlaying()) << "delta " << delta;
    }
    // The pulse started by the last round is still running here, and its scale three frames in is
    // the mark to compare with.
    m_scenario.RunFrames(3);
    const platform::Vector3 midway = button->GetTransform()->LocalScale();
    Shop().AddCards(EntityType::House2, 1);
    m_scenario.RunFrames(1);
    // The button is still growing at this point, so one more frame must make it larger. A restart
    // would have dropped the scale back towards its beginning.
    EXPECT_GT(button->GetTransform()->LocalScale().x, midway.x) << "a running pulse goes on, not over";
}

TEST_F(ShopFixture, RestoreWithoutCardsStartsANewCity) {
    Shop().AddCards(EntityType::House3, 5);
    // The pointer passed to Restore is valid, but Cards holds no value. That counts as a new city:
    // the 5 House3 cards go and the starter House1 is there.
    const UIShop::Snapshot empty;
    Shop().Restore(&empty);
    EXPECT_EQ(Shop().GetCardCount(EntityType::House3), 0);
    EXPECT_EQ(Shop().GetCardCount(EntityType::House1), 1);
}

TEST_F(ShopFixture, ANewCityHoldsOneOfEachStarterCardAllViewed) {
    Shop().AddCards(EntityType::House3, 5);
    Shop().ResetForNewGame();
    // Three entries in total, with each starter found below, means that nothing of the 5 House3
    // cards is left.
    EXPECT_EQ(Shop().Cards().Count(), 3u);
    for (EntityType starter : {EntityType::House1, EntityType::WorkplacePower1, EntityType::Recreation2}) {
        EXPECT_EQ(Shop().GetCardCount(starter), 1) << platform::EnumToString(starter);
        EXPECT_TRUE(CardManager::Instance->IsCardViewed(starter)) << platform::EnumToString(starter);
    }
}

TEST(UIShopTabsTest, UsableTabsByShopType) {
    // The cast values 1 and 9 must give no usable tab at all instead of falling back to the full
    // six.
    const std::pair<ShopType, int> cases[] = {{ShopType::Normal, 6},         {ShopType::Rest, 1},
                                              {ShopType::WorkRest, 2},       {ShopType::WorkRestPlay, 3},
                                              {static_cast<ShopType>(1), 0}, {static_cast<ShopType>(9), 0}};
    for (const auto& [type, usable] : cases) {
        EXPECT_EQ(UIShop::UsableTabCount(type), usable) << static_cast<int>(type);
    }
}

TEST(UIShopTabsTest, ScrollTargetOfASingleCardRowIsTheStart) {
    // The targets follow index / (count - 1): card 2 of 5 gives 2 / 4 = 0.5 and the last one 4 / 4
    // = 1. For a single card that would be 0 / 0, so rows of one or no card are pinned to 0.
    EXPECT_EQ(UIShop::ScrollTarget(0, 1), 0.0f);
    EXPECT_EQ(UIShop::ScrollTarget(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(UIShop::ScrollTarget(2, 5), 0.5f);
    EXPECT_FLOAT_EQ(UIShop::ScrollTarget(4, 5), 1.0f);
}

TEST_F(ShopFixture, OpeningWithARestrictedTypeLeavesOnlyItsTabsUsable) {
    Open(ShopType::Rest);
    ASSERT_TRUE(Shop().IsInUse());
    ASSERT_EQ(Shop().m_buttons.size(), 6u);
    // All six buttons exist whatever the shop type; a restricted type only makes the others
    // non-interactable.
    for (size_t tab = 0; tab < Shop().m_buttons.size(); ++tab) {
        EXPECT_EQ(Shop().m_buttons[tab]->Interactable(), tab == 0) << tab;
    }
    EXPECT_EQ(Shop().GetOpenTab(), -1) << "the shop opens on its tab buttons";
    EXPECT_FALSE(Shop().GetOpenTabCategory().has_value());
}

TEST_F(ShopFixture, ReopeningRefreshesInPlaceUnlessTheShopTypeChanges) {
    Open(ShopType::Normal);
    ASSERT_FALSE(Shop().TabItems(0).empty());
    // The Ref turns null once the card is destroyed, which is how the test tells a kept card from
    // a rebuilt one. A raw pointer would be left dangling.
    const platform::Ref<UIShopItem> first(Shop().TabItems(0).front());
    const int held = Shop().GetCardCount(first->m_entityType);
    Shop().OnCloseButton();
    m_scenario.RunFrames(30);

    Shop().AddCards(first->m_entityType, 2);
    Open(ShopType::Normal);
    ASSERT_TRUE(first) << "the same type keeps the cards";
    // The 2 cards were added while the shop was closed, so reopening has to update the quantity on
    // the card that was kept.
    EXPECT_EQ(first->Quantity(), held + 2);

    Shop().OnCloseButton();
    m_scenario.RunFrames(30);
    Open(ShopType::WorkRest);
    // Gives the destruction of the old cards a frame to take effect before the Ref is read.
    m_scenario.RunFrames(1);
    EXPECT_FALSE(first) << "another type rebuilds the tabs";
    EXPECT_FALSE(Shop().TabItems(0).empty());
}

// In a portrait window each tab is narrow: every tab's name is laid out inside its own button, so the
// names never run into each other.
TEST_F(ShopFixture, TabNamesFitTheirButtonsInPortraitAndLandscape) {
    Open(ShopType::Normal);
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(width);
        platform::Screen::SetResolution(width, height);
        // Lets the layout follow the new window size before it is measured.
        m_scenario.RunFrames(5);
        int tabs = 0;
        for (platform::Text* name : Shop().GetGameObject()->GetComponentsInChildren<platform::Text>(true)) {
            // Only a text called Name directly under an object whose name starts with Tab is a tab
            // label; other texts in the shop are skipped.
            const platform::Transform* tab = name->GetTransform()->Parent();
            if (name->GetGameObject()->GetName() != "Name" ||
                !tab->GetGameObject()->GetName().starts_with("Tab")) {
                continue;
            }
            ++tabs;
            const platform::Rect box = name->Rect().GetRect();
            // A wrapped name has several lines, and each must lie within the box at both ends. The
            // 0.01 absorbs float rounding.
            for (const platform::TextLayoutLine& line : name->Layout().Lines) {
                EXPECT_GE(line.Origin.x, box.XMin() - 0.01f) << name->GetText();
                EXPECT_LE(line.Origin.x + line.Width, box.XMax() + 0.01f) << name->GetText();
            }
            // Shrinking the font is one way to make a name fit, so the size has a floor.
            EXPECT_GE(name->FittedFontSize(), 11) << name->GetText() << " stays readable";
        }
        // Without this count, a renamed object would match nothing and the checks above would pass
        // without running.
        EXPECT_EQ(tabs, UIShop::kNumTabs);
    }
    platform::Screen::SetResolution(1280, 720);
}

TEST_F(ShopFixture, SelectingATabSwapsToItsRowAndBackReturnsToTheTabs) {
    Open(ShopType::Normal);
    Shop().OnTabSelected(2);
    // Enough frames for the swap to finish; just one of the two containers may be active
    // afterwards.
    m_scenario.RunFrames(40);
    EXPECT_EQ(Shop().GetOpenTab(), 2);
    EXPECT_EQ(Shop().GetOpenTabCategory(), ShopCategory::Recreation);
    EXPECT_TRUE(Shop().IsInUse());
    EXPECT_TRUE(Shop().m_itemsContainer->ActiveSelf());
    EXPECT_FALSE(Shop().m_buttonsContainer->ActiveSelf());

    // Back leaves the row but not the shop: IsInUse must still hold at the end.
    Shop().OnBackButton();
    m_scenario.RunFrames(40);
    EXPECT_EQ(Shop().GetOpenTab(), -1);
    EXPECT_TRUE(Shop().m_buttonsContainer->ActiveSelf());
    EXPECT_TRUE(Shop().IsInUse());
}

TEST_F(ShopFixture, RectanglesForTheHelpingHandOnlyWhileTheShopIsOpen) {
    // Both lookups give null while the shop is closed, even though the tab and the card exist once
    // it opens.
    EXPECT_EQ(Shop().GetRectTransformOfTab(ShopCategory::Houses), nullptr);
    EXPECT_EQ(Shop().GetRectTransformOfCard(EntityType::House1), nullptr);
    Open(ShopType::Normal);
    EXPECT_NE(Shop().GetRectTransformOfTab(ShopCategory::Decorations), nullptr);
    EXPECT_EQ(Shop().GetRectTransformOfTab(ShopCategory::TrafficTools), nullptr);
    EXPECT_EQ(Shop().GetRectTransformOfCard(EntityType::House1), nullptr) << "no tab view is open";
    // The card's rectangle is available right after this call, with no frame run in between.
    Shop().SetTabOnOpen(0);
    EXPECT_NE(Shop().GetRectTransformOfCard(EntityType::House1), nullptr);
}

TEST_F(ShopFixture, ToggleInfoTwiceOnOneCardClosesItAndClearsTheAdvisor) {
    Open(ShopType::Normal);
    Shop().SetTabOnOpen(0);
    UIShopItem* card = Shop().TabItems(0).front();
    // The result tells whether the info is now showing, so the second call on the same card
    // returns false.
    EXPECT_TRUE(Shop().ToggleInfo(card));
    EXPECT_TRUE(card->m_highlight->ActiveSelf());
    ASSERT_FALSE(HUDAssistant::Instance->MessageQueue().empty());
    EXPECT_EQ(HUDAssistant::Instance->MessageQueue().front().Message, card->GetInfoText());

    EXPECT_FALSE(Shop().ToggleInfo(card));
    EXPECT_FALSE(card->m_highlight->ActiveSelf());
    EXPECT_TRUE(HUDAssistant::Instance->MessageQueue().empty());
}

TEST_F(ShopFixture, CardInfoShowsAtOnceAheadOfTheAdvisorsMessageWhichComesBackAfter) {
    Open(ShopType::Normal);
    Shop().SetTabOnOpen(0);
    HUDAssistant::Instance->QueueWarning("Low on power", -1.0f);
    UIShopItem* card = Shop().TabItems(0).front();
    ASSERT_TRUE(Shop().ToggleInfo(card));

    const auto& queue = HUDAssistant::Instance->MessageQueue();
    // The card's text goes in front of the waiting warning, which moves to second place and is not
    // dropped.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0].Message, card->GetInfoText());
    EXPECT_EQ(queue[0].MessageAlignment, HUDAssistant::Alignment::Top);
    EXPECT_EQ(queue[1].Message, "Low on power");
    // The advisor steps out with the warning and back in with the card's text.
    EXPECT_TRUE(m_scenario.RunUntil(
        [card] {
            return HUDAssistant::Instance->IsInUse() &&
                   HUDAssistant::Instance->m_messageText->GetText() == card->GetInfoText();
        },
        60));
}

TEST_F(ShopFixture, ACardMarkerAppearsOnlyForItsKindOfFoundCard) {
    platform::GameObject* object = platform::GameObject::Create("Marker");
    auto* marker = object->AddComponent<ShowOnCardType>();
    marker->m_showOnTypes = {ShowOnCardType::CardType::Rest};
    marker->Init();
    // Init hides the marker until a matching card is found.
    ASSERT_FALSE(object->ActiveSelf());

    CardManager::OnCardFound.Raise(EntityType::WorkplacePower2);
    EXPECT_FALSE(object->ActiveSelf());
    // A house counts as a Rest card; the power workplace raised before it does not.
    CardManager::OnCardFound.Raise(EntityType::House4);
    EXPECT_TRUE(object->ActiveSelf());
    marker->Init();
    EXPECT_TRUE(object->ActiveSelf()) << "a second Init must not hide it again";
}

} // namespace
