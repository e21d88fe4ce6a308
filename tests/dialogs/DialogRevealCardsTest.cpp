/*
 * Plays the card reveal of a delivery from the truck's arrival to the last tap, and checks what is
 * credited, when, and how often. A test puts a delivery into the database, shows the reveal, waits
 * for the truck and then taps: one tap lands a flying card, the next deals another, and the tap
 * after the last card credits everything together. Until then the delivery is owed, and the tests
 * interrupt it there with a covering dialog, a return to the title screen or a quit. Sums are
 * compared with the fixed wallet set up for each test, so both a lost and a doubled delivery show.
 */
#include "dialogs/DialogRevealCards.h"

#include "core/Session.h"
#include "dialogs/DialogDeliveryReport.h"
#include "dialogs/UICard.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "hud/UIBackground.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/ui/Text.h"
#include "progression/CardManager.h"
#include "progression/Currency.h"
#include "progression/DeliveryConfig.h"
#include "progression/DeliveryDatabase.h"
#include "progression/DeliveryHistory.h"
#include "services/GameTime.h"
#include "support/MenuScenario.h"
#include "support/PlaceHouse.h"
#include "support/RevealTaps.h"
#include "vehicles/SpawnerAutoDeliveries.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using scenario::TapReveal;

// A truck's behaviour that only notes the messages it is sent.
class MessageLog : public VehicleComponent {
public:
    // Messages are kept in order with repeats, so comparing the whole list also catches one sent
    // twice.
    std::vector<VehicleMessage> Received;

    void Init(Vehicle*) override {}
    void Tick() override {}
    void Message(VehicleMessage msg, const std::any&) override { Received.push_back(msg); }
    float GetSpeedScale() override { return 1.0f; }
};

// A city past its tutorial with a known wallet and shop stock; the first tutorial truck brings the
// delivery a test sets.
class DialogRevealCardsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        Currency::Instance->SetCoins(100, true);
        Currency::Instance->SetGems(5, true);
        Currency::Instance->SetExpansionCards(0, true);
        // Taking away the present count before adding 3 leaves exactly three cards, however many
        // the city starts with.
        UIShop::Instance->AddCards(EntityType::House1, -UIShop::Instance->GetCardCount(EntityType::House1));
        UIShop::Instance->AddCards(EntityType::House1, 3);
    }

    // The delivery has to be in the database before the reveal is shown, because it is drawn from
    // there. Each call replaces the one before, which lets a test open several in a row. No
    // vehicle is passed, so these reveals have no truck to send away.
    void Open(Delivered delivery) {
        DeliveryDatabase::Instance->m_tutorialDelivery1 = std::move(delivery);
        m_scenario.RunFrameCalling(
            [] { DialogRevealCards::Show(EntityType::DeliveryTruckTutorial1, nullptr); });
    }
    // Taps are ignored until the truck is in, so tests wait here before the first one. It gives up
    // after 300 frames, five seconds, and returns false.
    bool WaitForTruck() {
        return m_scenario.RunUntil([] { return DialogRevealCards::Instance->TruckFinishedIn(); }, 300);
    }

    static DialogRevealCards& Reveal() { return *DialogRevealCards::Instance; }
    // Earned coins, landed or still flying.
    static int Coins() {
        return Currency::Instance->Coins() + Currency::Instance->Pending(CurrencyType::Coins);
    }
    static int Gems() { return Currency::Instance->Gems() + Currency::Instance->Pending(CurrencyType::Gems); }
    // Cards in the shop plus those still on their way to it, so the sum is right from the moment
    // of crediting: 3 held and 2 pending give 5.
    static int Houses() {
        return UIShop::Instance->GetCardCount(EntityType::House1) +
               CardManager::Instance->PendingCards(EntityType::House1);
    }
    static std::string Heading() { return Reveal().m_headingText->GetText(); }

    // On top of the starting wallet this ends at 100 + 50 = 150 coins, 3 + 2 = 5 house cards and 0
    // + 4 = 4 expansion cards, the sums that many tests below expect.
    static Delivered ThreeItems() {
        Delivered delivery;
        delivery.Items = {{EntityType::CurrencyCoins, 50},
                          {EntityType::House1, 2},
                          {EntityType::CurrencyExpansionCards, 4}};
        return delivery;
    }

    // Three items drawn with a report, which the delivery viewer shows before the reveal.
    static Delivered ThreeItemsShowingTheReportFirst() {
        DeliveryHistory::Snapshot history;
        history.Reports = std::vector<DeliveryReport>{DeliveryReport{}};
        DeliveryHistory::Instance->Restore(&history);
        DeliveryDatabase::Instance->m_autoShowDeliveryReports = true;
        // The items are the usual three, so the same end sums hold whether or not the report is
        // shown first.
        Delivered delivery = ThreeItems();
        delivery.Report = DeliveryReport{};
        return delivery;
    }

    // To the title screen and back into the city: the delivery open at the switch is in the save, once.
    void ExpectCreditedOnceAcrossASessionSwitch() {
        // Credited once, the coins end at 150. A lost delivery would leave 100 and a doubled one
        // 200, and the other two sums differ in the same way.
        ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
        EXPECT_FALSE(Reveal().IsOwed());
        EXPECT_FALSE(Reveal().IsInUse()) << "nothing opens over the title screen";
        ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
        // A second of play gives a delivery that was wrongly kept the time to open again before
        // the checks.
        m_scenario.RunFrames(60);
        EXPECT_FALSE(Reveal().IsOwed()) << "nothing is dealt again in the next session";
        EXPECT_FALSE(Reveal().IsInUse());
        EXPECT_EQ(Coins(), 150);
        EXPECT_EQ(Houses(), 5);
        EXPECT_EQ(Currency::Instance->ExpansionCards(), 4);
    }

    // Interrupts the deal after its first card, while all three items are still owed, and runs the
    // given way of quitting in a single frame.
    void ExpectQuitMidRevealSaved(const std::function<void()>& quit) {
        Open(ThreeItems());
        ASSERT_TRUE(WaitForTruck());
        TapReveal(m_scenario);
        ASSERT_TRUE(Reveal().IsOwed());
        m_scenario.RunFrameCalling(quit);
        platform::LogCapture quiet;
        // The sums are read from the slot's file, not from the live wallet, and right after the
        // quitting frame. The credit therefore has to come before the save, and the save has to be
        // on disk by then.
        const auto saved = GameState::LoadUserGame(m_scenario.SlotFile(GameSlot::User1).string());
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->Currency.Coins, 150);
        EXPECT_EQ(saved->Currency.ExpansionCards, 4);
    }

    // GoogleTest builds a new fixture for each test, so no test gets the scenario of another.
    menutest::MenuScenario m_scenario;
};

TEST_F(DialogRevealCardsTest, EachTapLandsTheFlyingCardOrDealsTheNextAndTheLastTapCreditsOnce) {
    Open(ThreeItems());
    ASSERT_TRUE(Reveal().IsInUse());
    EXPECT_EQ(Heading(), "<color=#FFD706FF>1</color> of <color=#FFD706FF>3</color>");
    TapReveal(m_scenario);
    // The tap is made before the wait on purpose: the truck is still driving and the first card
    // must stay as it is.
    EXPECT_FALSE(Reveal().TruckFinishedIn());
    EXPECT_EQ(Reveal().ShowingIndex(), 0) << "a tap while the truck drives in is ignored";

    ASSERT_TRUE(WaitForTruck());
    EXPECT_TRUE(Reveal().IsCardFlying());
    // A finger on the screen, beside the card: the whole dialog takes the tap.
    m_scenario.Script().Tap(menutest::MenuScenario::Corner());
    m_scenario.RunFrames(scenario::kRevealTapGap);
    EXPECT_FALSE(Reveal().IsCardFlying()) << "the tap lands the card at once";
    EXPECT_TRUE(Reveal().m_cardFront->ActiveSelf());
    EXPECT_FALSE(Reveal().m_cardAnim->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Reveal().ShowingIndex(), 0) << "and does not deal on";

    // Two taps a frame apart: only the first counts.
    m_scenario.RunFrameCalling([] { Reveal().OnCardClicked(); });
    m_scenario.RunFrameCalling([] { Reveal().OnCardClicked(); });
    // The first of the two clicks dealt this card. Had the second counted too, the card would have
    // landed already.
    EXPECT_EQ(Reveal().ShowingIndex(), 1);
    EXPECT_TRUE(Reveal().IsCardFlying()) << "the second tap fell within 0.2 s and landed nothing";
    EXPECT_EQ(Heading(), "<color=#FFD706FF>2</color> of <color=#FFD706FF>3</color>");
    EXPECT_EQ(Reveal().m_totalCardsText->GetText(), "Cards Total: <color=#FFD706FF>5</color>")
        << "three held and two coming";
    // The last click was a frame ago. Without this pause the next tap would fall within the same
    // 0.2 s and be ignored.
    m_scenario.RunFrames(scenario::kRevealTapGap);
    // One tap lands the second card and the other deals the third, hence index 2 afterwards.
    TapReveal(m_scenario);
    TapReveal(m_scenario);
    EXPECT_EQ(Reveal().ShowingIndex(), 2);
    EXPECT_EQ(Coins(), 100) << "nothing is credited while the cards are dealt";
    EXPECT_EQ(Houses(), 3);
    EXPECT_EQ(Currency::Instance->ExpansionCards(), 0);

    // Lands the third card. All cards are now face up, yet the delivery stays owed until one more
    // tap.
    TapReveal(m_scenario);
    bool savePending = false;
    // The flag is read in the same frame as the crediting click, since by a later frame the save
    // could already be written and no longer pending.
    m_scenario.RunFrameCalling([&savePending] {
        Reveal().OnCardClicked();
        savePending = Session::Current().IsSavePending();
    });
    EXPECT_TRUE(savePending);
    EXPECT_FALSE(Reveal().IsOwed());
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(Houses(), 5);
    EXPECT_EQ(Currency::Instance->ExpansionCards(), 4) << "expansion cards arrive at once";
    // Four seconds for the coins and house cards to fly in. The checks after it read the wallet
    // and the shop alone, without what is pending.
    m_scenario.RunFrames(240);
    EXPECT_FALSE(Reveal().IsOnScreen());
    EXPECT_EQ(Currency::Instance->Coins(), 150) << "landed, not still in the air";
    EXPECT_EQ(UIShop::Instance->GetCardCount(EntityType::House1), 5);
}

TEST_F(DialogRevealCardsTest, ACardOfABuildingNeverSeenShowsTheNewBadgeAndACurrencyCardNone) {
    // The state is changed before the reveal opens, since the badge is already expected while the
    // truck is driving in.
    CardManager::Instance->GetCard(EntityType::House1).m_state = EntityState::Undiscovered;
    Delivered delivery;
    delivery.Items = {{EntityType::House1, 2}, {EntityType::CurrencyCoins, 10}};
    Open(delivery);
    EXPECT_TRUE(Reveal().m_newBackground->ActiveSelf());
    EXPECT_EQ(Reveal().m_UICard->Name->GetText(), "Cottage");
    ASSERT_TRUE(WaitForTruck());
    // The first tap lands the house card and the second deals the coins. The badge must go out
    // then, not stay on from the card before.
    TapReveal(m_scenario);
    TapReveal(m_scenario);
    EXPECT_FALSE(Reveal().m_newBackground->ActiveSelf());
    EXPECT_EQ(Reveal().m_UICard->m_currencyAmount->GetText(), "x10");
    EXPECT_EQ(Reveal().m_typeText->GetText(), "Currency");
}

TEST_F(DialogRevealCardsTest, TheUpgradeBadgeLightsWhenTheCardsComingPayForAHousesNextLevel) {
    Building* house = scenario::PlaceHouse(m_scenario, {64, 81});
    ASSERT_NE(house, nullptr);
    // A cottage's fourth level is the first to take more than one card, so one short is a card short.
    m_scenario.RunFrameCalling([house] {
        ASSERT_TRUE(house->Upgrade());
        ASSERT_TRUE(house->Upgrade());
    });
    // Two upgrades leave the house at level three, so the next level is the fourth, whose price
    // the test reads instead of assuming.
    ASSERT_NE(house->m_buildingLevelNext, nullptr);
    const int price = house->m_buildingLevelNext->m_cost.m_priceCards;
    // At least 2 is needed so that the round with one card too few still delivers a card: a price
    // of 2 gives rounds of 1 and 2.
    ASSERT_GE(price, 2);
    for (const auto& [coming, badge] : {std::pair{price - 1, false}, std::pair{price, true}}) {
        SCOPED_TRACE(coming);
        // The shop is emptied each round, so that only the cards being delivered can pay for the
        // upgrade.
        UIShop::Instance->AddCards(EntityType::House1, -UIShop::Instance->GetCardCount(EntityType::House1));
        Delivered delivery;
        delivery.Items = {{EntityType::House1, coming}};
        Open(delivery);
        EXPECT_FALSE(Reveal().m_upgradeAvailable->ActiveSelf()) << "not before the card lands";
        ASSERT_TRUE(WaitForTruck());
        // No tap is made here: the card lands by itself, and only then may the badge light.
        ASSERT_TRUE(m_scenario.RunUntil([] { return !Reveal().IsCardFlying(); }, 200));
        EXPECT_EQ(Reveal().m_upgradeAvailable->ActiveSelf(), badge);
        ASSERT_TRUE(scenario::TakeWholeDelivery(m_scenario));
        // Cards still in flight would reach the shop after it is emptied for the next round and
        // make one card too few look like enough.
        ASSERT_TRUE(m_scenario.RunUntil(
            [] { return CardManager::Instance->PendingCards(EntityType::House1) == 0; }, 600));
    }
}

// An empty delivery leaves nothing owed and is reported in the log. The exact count also rules out
// a second try.
TEST_F(DialogRevealCardsTest, ATruckWithNothingToDrawOpensNoDialog) {
    Open(Delivered{});
    EXPECT_FALSE(Reveal().IsInUse());
    EXPECT_FALSE(Reveal().IsOwed());
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("no delivery could be drawn for DeliveryTruckTutorial1"),
              1);
}

TEST_F(DialogRevealCardsTest, AOneItemDeliveryClosesWithTheTapAfterItsCardLands) {
    Delivered delivery;
    delivery.Items = {{EntityType::CurrencyGems, 3}};
    Open(delivery);
    EXPECT_EQ(Heading(), "<color=#FFD706FF>1</color> of <color=#FFD706FF>1</color>");
    ASSERT_TRUE(WaitForTruck());
    // The card is left to land without a tap, so the single tap further down is the one that
    // closes the dialog.
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Reveal().IsCardFlying(); }, 200));
    m_scenario.RunFrameCalling([] {
        UIController::Instance->HandleBackKey();
        UIBackground::Instance->CloseButtonCallback();
    });
    m_scenario.RunFrames(30);
    EXPECT_TRUE(Reveal().IsInUse()) << "neither the back key nor the background skips a delivery";
    // With one item there is nothing left to deal, so this tap credits the gems: 5 + 3 = 8.
    TapReveal(m_scenario);
    EXPECT_FALSE(Reveal().IsOwed());
    EXPECT_EQ(Gems(), 8);
}

TEST_F(DialogRevealCardsTest, TheChoiceOfTheLastCardCreditsTheCardChosen) {
    struct Case {
        int choice;
        int coins;
        int gems;
    };
    // Choice 0 takes the last item itself, 100 + 60 = 160 coins with the gems left at 5. Choice 1
    // takes the alternate, 5 + 7 = 12 gems with the coins left at 100.
    for (const Case& c : {Case{0, 160, 5}, Case{1, 100, 12}}) {
        SCOPED_TRACE(c.choice);
        // The wallet is reset in each round, or the first choice's 60 coins would still be there
        // in the second.
        Currency::Instance->SetCoins(100, true);
        Currency::Instance->SetGems(5, true);
        Delivered delivery;
        delivery.Items = {{EntityType::House1, 1}, {EntityType::CurrencyCoins, 60}};
        delivery.LastItemAlternates = {{EntityType::CurrencyGems, 7}};
        Open(delivery);
        ASSERT_TRUE(WaitForTruck());
        // One tap lands the house card and the next brings up the last item, which opens as a
        // choice.
        TapReveal(m_scenario);
        TapReveal(m_scenario);
        ASSERT_TRUE(Reveal().IsChoiceOpen()) << "the last card is a choice, not a flight";
        EXPECT_FALSE(Reveal().IsCardFlying());
        TapReveal(m_scenario);
        EXPECT_TRUE(Reveal().IsOwed()) << "a tap beside the choice does not skip it";
        EXPECT_EQ(Reveal().m_cardRight->m_currencyAmount->GetText(), "x7");

        ASSERT_TRUE(scenario::TakeWholeDelivery(m_scenario, c.choice));
        EXPECT_EQ(Reveal().ChosenIndex(), c.choice);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(Gems(), c.gems);
        // Both sums match the plain wallet only when nothing is in flight. Coins landing later
        // would add to the wallet just reset for the next round.
        ASSERT_TRUE(m_scenario.RunUntil(
            [] { return Coins() == Currency::Instance->Coins() && Gems() == Currency::Instance->Gems(); },
            600));
    }
}

TEST_F(DialogRevealCardsTest, ADialogCoveringTheRevealNeitherCreditsNorLosesTheDelivery) {
    Open(ThreeItems());
    ASSERT_TRUE(WaitForTruck());
    // Lands the first card. A tap that got through while the reveal is covered would therefore
    // deal the second one, and the index would show it.
    TapReveal(m_scenario);
    m_scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogOptions", false); });
    m_scenario.RunFrames(60);
    EXPECT_FALSE(Reveal().IsOnScreen()) << "covered and hidden";
    EXPECT_TRUE(Reveal().IsOwed());
    EXPECT_EQ(Coins(), 100);
    TapReveal(m_scenario);
    EXPECT_EQ(Reveal().ShowingIndex(), 0) << "a covered reveal takes no taps";

    m_scenario.RunFrameCalling([] { UIController::Instance->CloseDialog("DialogOptions", false); });
    // Nothing shows the reveal again by hand: closing the covering dialog has to bring it back
    // within a second.
    ASSERT_TRUE(m_scenario.RunUntil([] { return Reveal().IsInUse(); }, 60));
    EXPECT_EQ(Reveal().ShowingIndex(), 0) << "the deal goes on where it was";
    ASSERT_TRUE(scenario::TakeWholeDelivery(m_scenario));
    m_scenario.RunFrames(240);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(Houses(), 5);
    EXPECT_EQ(Currency::Instance->ExpansionCards(), 4);
}

TEST_F(DialogRevealCardsTest, LeavingTheCityMidRevealSavesTheDeliveryCreditedOnce) {
    Open(ThreeItems());
    ASSERT_TRUE(WaitForTruck());
    // The first card is landed and the second dealt, while the third was never shown. All three
    // must still be credited.
    TapReveal(m_scenario);
    TapReveal(m_scenario);
    ASSERT_EQ(Reveal().ShowingIndex(), 1);
    ExpectCreditedOnceAcrossASessionSwitch();
}

// No session follows a quit to finish the deal: the quit's own save must hold the delivery, whichever way
// the program ends (a closed window reaches the controller as the engine's quit message).
TEST_F(DialogRevealCardsTest, QuittingMidRevealSavesTheDeliveryCredited) {
    ExpectQuitMidRevealSaved([] { scenario::Scenario::TheGame().QuitGame(); });
}

TEST_F(DialogRevealCardsTest, ClosingTheWindowMidRevealSavesTheDeliveryCredited) {
    ExpectQuitMidRevealSaved([] { scenario::Scenario::TheGame().OnApplicationQuit(); });
}

TEST_F(DialogRevealCardsTest, TheReportViewerComesFirstAndTheRevealOpensWhenItCloses) {
    Open(ThreeItemsShowingTheReportFirst());
    EXPECT_TRUE(DialogDeliveryReport::Instance->IsInUse());
    EXPECT_FALSE(Reveal().IsInUse());
    // Only the viewer is closed here. The reveal has to follow by itself, with the delivery it was
    // holding back.
    m_scenario.RunFrameCalling([] { DialogDeliveryReport::Instance->Close(); });
    ASSERT_TRUE(m_scenario.RunUntil([] { return Reveal().IsInUse(); }, 60));
    ASSERT_TRUE(scenario::TakeWholeDelivery(m_scenario));
    EXPECT_EQ(Coins(), 150);
}

TEST_F(DialogRevealCardsTest, LeavingTheCityWhileTheReportViewerWaitsSavesTheDeliveryCreditedOnce) {
    Open(ThreeItemsShowingTheReportFirst());
    // No card has been dealt at this point, so the delivery must count as owed even before its
    // reveal opens.
    ASSERT_TRUE(DialogDeliveryReport::Instance->IsInUse());
    ExpectCreditedOnceAcrossASessionSwitch();
}

TEST_F(DialogRevealCardsTest, ATruckIsOpenedOnceAndLeavesOnlyWhenItsLastCardIsTaken) {
    // A real vehicle is needed here, so the delivery is set by hand: Open passes none, and nothing
    // could receive the message.
    auto* truck = platform::GameObject::Create("RevealStandInTruck")->AddComponent<Vehicle>();
    const MessageLog* messages = truck->AddBehaviour<MessageLog>();
    DeliveryDatabase::Instance->m_tutorialDelivery1 = ThreeItems();
    m_scenario.RunFrameCalling(
        [truck] { DialogRevealCards::Show(EntityType::DeliveryTruckTutorial1, truck); });
    ASSERT_TRUE(WaitForTruck());
    TapReveal(m_scenario);
    TapReveal(m_scenario);
    // The same truck is shown again in the middle of its deal. A second draw would start over at
    // the first card and could credit the delivery twice.
    m_scenario.RunFrameCalling(
        [truck] { DialogRevealCards::Show(EntityType::DeliveryTruckTutorial1, truck); });
    EXPECT_EQ(Reveal().ShowingIndex(), 1) << "the truck on show is not drawn again";
    EXPECT_TRUE(messages->Received.empty()) << "the truck waits while its cards are dealt";

    ASSERT_TRUE(scenario::TakeWholeDelivery(m_scenario));
    // Exactly one message, and it comes only after the last card is taken. A repeated one would
    // make the list longer and fail.
    EXPECT_EQ(messages->Received, std::vector<VehicleMessage>{VehicleMessage::LeaveCity});
    EXPECT_EQ(Coins(), 150) << "one delivery for one truck";
}

TEST(DialogRevealCardsRules, AnExpansionBadgeNeedsSomeZonesPopulationCardsAndCoinsAllMet) {
    // Each zone lists coins, cards and population, while the cases list population, cards and
    // coins. The first zone asks for 500 coins, 2 cards and 10 citizens.
    const std::vector<ExpansionTiers::ExpansionCost> costs = {{500, 2, 10}, {200, 5, 4}};
    struct Case {
        int population;
        int cards;
        int coins;
        bool affordable;
    };
    // Meeting a limit exactly is enough. The case of 10 citizens, 4 cards and 499 coins lacks one
    // coin for the first zone and one card for the second, so what is met in different zones does
    // not add up.
    for (const Case& c :
         {Case{10, 2, 500, true}, Case{4, 5, 200, true}, Case{9, 2, 500, false}, Case{10, 1, 500, false},
          Case{10, 2, 499, false}, Case{10, 4, 499, false}, Case{3, 9, 9999, false}}) {
        EXPECT_EQ(DialogRevealCards::CanAffordExpansion(costs, c.population, c.cards, c.coins), c.affordable)
            << c.population << " " << c.cards << " " << c.coins;
    }
    EXPECT_FALSE(DialogRevealCards::CanAffordExpansion({}, 100, 100, 100)) << "no zone left to buy";
}

} // namespace
