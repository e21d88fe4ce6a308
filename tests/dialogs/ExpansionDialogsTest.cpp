/*
 * Drives the dialogs for buying an expansion zone and for announcing a special building's cards,
 * without a window. The fixture finds a zone that can be bought and fixes the price list; the
 * tests then set cards, coins and expansion level, tap the zone and compare the dialog with those
 * numbers. Purchases are followed through to currency, tier, zone buildings and advisor message,
 * and refused ones must leave the checked state untouched. The holdings are set before the dialog
 * is opened, and tests change them afterwards just to see whether buying checks again.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/DialogExpansionUnlock.h"
#include "dialogs/DialogExpansionZone.h"
#include "dialogs/UICard.h"
#include "game/GameLevelManager.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "map/ExpansionTiers.h"
#include "map/ExpansionZones.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "services/Analytics.h"
#include "support/MenuScenario.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using Cost = ExpansionTiers::ExpansionCost;

// A city past its tutorial with the map's expansion zones laid out and every zone size priced alike, with
// no population needed, so that a tap on a zone beside the build area opens its dialog.
class ExpansionDialogsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ExpansionTiers& tiers = *ExpansionTiers::Instance;
        // Zones are laid out just when the entered city has none, so an existing layout is kept.
        if (ExpansionZones::AllZoneBuildings().empty()) {
            m_scenario.RunFrameCalling([&tiers] { tiers.ResetForNewGame(); });
        }
        // The expansion level picks the entry: level 0 costs 400 coins and 2 cards, level 1 costs
        // 600 coins and 3 cards, and level 2 lies past the end. All three sizes share the list, so
        // the tests need not know which size the zone found below has.
        const std::vector<Cost> prices = {{400, 2, 0}, {600, 3, 0}};
        tiers.m_smallZoneCosts = prices;
        tiers.m_mediumZoneCosts = prices;
        tiers.m_largeZoneCosts = prices;
        // The first zone touching the build area will do; which one that is depends on the map, so
        // the tests don't rely on its size or number.
        for (Building* zone : ExpansionZones::AllZoneBuildings()) {
            if (ExpansionZones::IsNextToBuildArea(*zone)) {
                m_zone = zone;
                break;
            }
        }
        ASSERT_NE(m_zone, nullptr) << "some zone borders the build area";
        m_scenario.RunFrames(5);
    }

    static DialogExpansionZone& Dialog() { return *DialogExpansionZone::Instance; }

    void Hold(int cards, int coins) {
        Currency::Instance->SetExpansionCards(cards, true);
        Currency::Instance->SetCoins(coins, true);
    }

    // Opens the dialog the way a tap on the zone does, then waits 20 frames. The assertions leave
    // just this helper when they fail, not the test that called it.
    void Open() {
        m_scenario.RunFrameCalling([this] {
            BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(m_zone, m_zone->TopPosition);
        });
        m_scenario.RunFrames(20);
        ASSERT_TRUE(Dialog().IsInUse());
        ASSERT_EQ(Dialog().GetZone(), m_zone);
    }

    MenuScenario m_scenario;
    // A plain pointer that is not cleared when the zone is bought. Tests that buy take a Ref
    // beforehand and look at that afterwards, since the building is gone by then.
    Building* m_zone = nullptr;
};

// The hint shows when cards are missing, not when coins are: 399 coins against 400 disable the
// button but leave the hint off. Surplus cards keep their count in the text ("5/2") while the bar
// stops at full. Past the end of the list the last entry is still displayed, "99/3" and "x600",
// yet no amount of cards or coins allows the purchase.
TEST_F(ExpansionDialogsTest, TheBuyButtonNeedsCardsCoinsAndAnEntryInThePriceList) {
    const struct {
        const char* Title;
        int Level;
        int Cards;
        int Coins;
        bool CanBuy;
        bool Hint;
        const char* Progress;
        float Fill;
        const char* Price;
    } cases[] = {
        {"cards short", 0, 1, 1000, false, true, "1/2", 0.5f, "x400"},
        {"coins short", 0, 5, 399, false, false, "5/2", 1.0f, "x400"},
        {"both exactly", 0, 2, 400, true, false, "2/2", 1.0f, "x400"},
        {"second entry", 1, 3, 600, true, false, "3/3", 1.0f, "x600"},
        {"past the price list", 2, 99, 99999, false, false, "99/3", 1.0f, "x600"},
    };
    for (const auto& c : cases) {
        // Level and holdings are set before the tap, so the dialog opens with this case's numbers.
        ExpansionTiers::Instance->RestoreExpansionsLevel(c.Level);
        Hold(c.Cards, c.Coins);
        Open();
        EXPECT_EQ(Dialog().m_buyButton->Interactable(), c.CanBuy) << c.Title;
        EXPECT_EQ(Dialog().m_hintText->GetGameObject()->ActiveSelf(), c.Hint) << c.Title;
        EXPECT_EQ(Dialog().m_progressText->GetText(), c.Progress) << c.Title;
        // The bar is drawn by its width, so 1 of 2 cards must make it half of m_fillWidth.
        EXPECT_FLOAT_EQ(Dialog().m_progressFill->GetComponent<platform::RectTransform>()->SizeDelta().x,
                        c.Fill * Dialog().m_fillWidth)
            << c.Title;
        EXPECT_EQ(Dialog().m_costText->GetText(), c.Price) << c.Title;
        EXPECT_EQ(Dialog().m_card->Count->GetText(), "x" + std::to_string(c.Cards)) << c.Title;
        // The coin background follows the whole verdict, not the coins alone: with 1000 coins but
        // a card too few it still has the can't-afford colour.
        EXPECT_EQ(Dialog().m_coinBackground->GetColor(),
                  c.CanBuy ? Dialog().m_canAffordColor : Dialog().m_cantAffordColor)
            << c.Title;
        const std::string size = Dialog().m_sizeText->GetText();
        EXPECT_TRUE(size == "Small" || size == "Medium" || size == "Large") << size;

        if (!c.CanBuy) {
            EXPECT_FALSE(ExpansionTiers::Instance->CanAffordZone(*m_zone)) << c.Title;
            // Calls Buy directly, past the disabled button, to show that the purchase itself
            // refuses too and takes neither cards nor coins.
            m_scenario.RunFrameCalling([] { Dialog().Buy(); });
            EXPECT_TRUE(Dialog().IsInUse()) << c.Title << ": nothing happens";
            EXPECT_EQ(Currency::Instance->ExpansionCards(), c.Cards) << c.Title;
            EXPECT_EQ(Currency::Instance->Coins(), c.Coins) << c.Title;
            EXPECT_EQ(ExpansionTiers::Instance->ExpansionsLevel(), c.Level) << c.Title;
        }
        // Closes the dialog and lets it finish, so the next case opens it afresh with its own
        // level and holdings.
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        m_scenario.RunFrames(20);
        EXPECT_FALSE(Dialog().IsInUse()) << c.Title;
    }
}

// The button's own click handler, as a tap raises it.
TEST_F(ExpansionDialogsTest, AClickOnTheBuyButtonBuysTheZoneAndClosesTheDialog) {
    Hold(2, 1000);
    Open();
    // Taken before the click, because a Ref reads as null once the building is destroyed, which is
    // how the test sees the zone disappear.
    const platform::Ref<Building> zone(m_zone);
    ASSERT_TRUE(Dialog().m_buyButton->IsInteractable());
    // Raising the click reaches whatever the dialog attached to the button, where calling Buy
    // would pass even with nothing attached. 1000 coins less the first price of 400 leave the 600
    // expected below.
    m_scenario.RunFrameCalling([] { Dialog().m_buyButton->OnClick().Raise(); });
    m_scenario.RunFrames(60);
    EXPECT_FALSE(Dialog().IsInUse());
    EXPECT_EQ(zone.Get(), nullptr) << "the zone's farms are gone";
    EXPECT_EQ(Currency::Instance->Coins(), 600);
    EXPECT_EQ(ExpansionTiers::Instance->ExpansionsLevel(), 1);
}

TEST_F(ExpansionDialogsTest, BuyingSpendsThePriceFreesTheZoneRaisesTheTierAndCelebrates) {
    Hold(3, 450);
    Open();
    // The number has to be read while the building still exists; it is used at the end to ask for
    // the zone's remaining buildings.
    const int zoneNumber = m_zone->m_extraData;
    const platform::Ref<Building> zone(m_zone);
    // One coin below the price, set after the dialog opened with enough, so the refusal must come
    // from a check made at the moment of buying.
    Currency::Instance->SetCoins(399, true);
    m_scenario.RunFrameCalling([] { Dialog().Buy(); });
    EXPECT_TRUE(Dialog().IsInUse()) << "coins spent elsewhere while open are tested again";
    EXPECT_EQ(ExpansionTiers::Instance->ExpansionsLevel(), 0);

    // With 450 coins and 3 cards the first entry leaves 50 coins and 1 card, and the level moves
    // on to the second entry.
    Currency::Instance->SetCoins(450, true);
    m_scenario.RunFrameCalling([] { Dialog().Buy(); });
    EXPECT_EQ(Currency::Instance->Coins(), 50);
    EXPECT_EQ(Currency::Instance->ExpansionCards(), 1);
    EXPECT_EQ(ExpansionTiers::Instance->ExpansionsLevel(), 1);
    EXPECT_EQ(ExpansionTiers::Instance->GetCost(ExpansionTiers::ZoneSize::Small), (Cost{600, 3, 0}))
        << "the next zone of any size costs the next entry";
    EXPECT_TRUE(GameLevelManager::Instance->IsPlayingFireworks());
    ASSERT_FALSE(HUDAssistant::Instance->MessageQueue().empty());
    // This refers into the assistant's live queue, so its fields are compared before further
    // frames run and can change the queue.
    const HUDAssistant::MessageContainer& message = HUDAssistant::Instance->MessageQueue().back();
    EXPECT_EQ(message.Message, Dialog().m_advisorSuccessMessage);
    EXPECT_EQ(message.Time, 5.0f);
    EXPECT_FALSE(message.UseOverlay);
    m_scenario.RunFrames(20);
    EXPECT_FALSE(Dialog().IsInUse());
    EXPECT_EQ(zone.Get(), nullptr);
    EXPECT_TRUE(ExpansionZones::GetZoneBuildings(zoneNumber).empty());
}

// The dialog's price went stale (another zone was bought meanwhile): the buy fails, and nothing is reported.
TEST_F(ExpansionDialogsTest, ABuyThatFailsReportsNoExpansion) {
    Hold(2, 400);
    Open();
    ASSERT_TRUE(Dialog().CanBuy());
    ASSERT_TRUE(Analytics::Instance->InUserGame()) << "where an expansion would be reported";
    ExpansionTiers::Instance->RestoreExpansionsLevel(1);
    // Starts at -1, so the test also fails if the frame never runs the call.
    int sent = -1;
    m_scenario.RunFrameCalling([&sent] {
        // The counter is read right before and after Buy within the same frame, which keeps events
        // sent by the rest of the frame out of the difference.
        const int before = Analytics::EventCount;
        Dialog().Buy();
        sent = Analytics::EventCount - before;
    });
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(Dialog().IsInUse());
    EXPECT_EQ(ExpansionTiers::Instance->ExpansionsLevel(), 1);
    EXPECT_EQ(Currency::Instance->Coins(), 400);
}

TEST_F(ExpansionDialogsTest, TheUnlockDialogShowsThePageOfEachSpecialBuildingAndRelaysTheTap) {
    DialogExpansionUnlock& dialog = *DialogExpansionUnlock::Instance;
    using D = DialogExpansionUnlock;
    const struct {
        EntityType Type;
        // A pointer to the member rather than to the object, so the table can be compared with the
        // list of all four pictures below.
        platform::Ref<platform::GameObject> D::*Picture;
        const char* Title;
        const char* Description;
        D::GoalRelay Relay;
    } cases[] = {
        {EntityType::House6, &D::m_beachHouse, "Apartments",
         "A block of flats for many citizens. Its cards are found in a bought expansion zone.",
         &GoalManager::OnTappedExpansionCardBeachHouse},
        {EntityType::Recreation5, &D::m_pettingZoo, "Football Pitch",
         "Goals at both ends and a roaring crowd. Its cards are found in a bought expansion zone.",
         &GoalManager::OnTappedExpansionCardPettingZoo},
        {EntityType::Recreation6, &D::m_themePark, "Cinema",
         "The latest films on a giant screen. Its cards are found in a bought expansion zone.",
         &GoalManager::OnTappedExpansionCardThemePark},
        {EntityType::Attraction6, &D::m_yachtClub, "Stadium",
         "Searchlights over a packed arena. Its cards are found in a bought expansion zone.",
         &GoalManager::OnTappedExpansionCardYachtClub},
    };
    const platform::Ref<platform::GameObject> D::*pictures[] = {&D::m_beachHouse, &D::m_pettingZoo,
                                                                &D::m_themePark, &D::m_yachtClub};
    for (const auto& c : cases) {
        m_scenario.RunFrameCalling([&c] { ExpansionUnlockDialogPort::Instance->Show(c.Type); });
        m_scenario.RunFrames(20);
        EXPECT_TRUE(dialog.IsInUse());
        // Goes through all four pictures each time, so one left on from the previous building
        // would be noticed.
        for (const auto picture : pictures) {
            EXPECT_EQ((dialog.*picture)->ActiveSelf(), picture == c.Picture) << static_cast<int>(c.Type);
        }
        EXPECT_EQ(dialog.m_titleText->GetText(), c.Title);
        EXPECT_EQ(dialog.m_description->GetText(), c.Description);
        // Looks up which goal handler belongs to the type and compares it; the handler itself is
        // not called here.
        EXPECT_TRUE(D::TapRelayOf(c.Type) == c.Relay) << static_cast<int>(c.Type);
        m_scenario.RunFrameCalling([&dialog] { dialog.OnCloseButton(); });
        m_scenario.RunFrames(20);
        EXPECT_FALSE(dialog.IsInUse());
    }

    // The title of the last case, "Stadium", is kept to show that a type without a page hides the
    // pictures but leaves the earlier texts in place.
    const std::string title = dialog.m_titleText->GetText();
    m_scenario.RunFrameCalling([] { ExpansionUnlockDialogPort::Instance->Show(EntityType::House1); });
    m_scenario.RunFrames(20);
    EXPECT_TRUE(dialog.IsInUse()) << "any other type opens too";
    for (const auto picture : pictures) {
        EXPECT_FALSE((dialog.*picture)->ActiveSelf());
    }
    EXPECT_EQ(dialog.m_titleText->GetText(), title) << "the texts stay as they were";
    EXPECT_TRUE(D::TapRelayOf(EntityType::House1) == nullptr);
}

} // namespace
