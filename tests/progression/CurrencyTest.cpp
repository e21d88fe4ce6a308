/*
 * Checks the balances kept by Currency: spending, earning with a delayed landing, saving and
 * restoring, and the lookups of names, colours and icons. The fixture sets up a city session in
 * which spend events are recorded and a fake HUD keeps the last values shown. Earned coins and
 * gems go through a fly-in when one exists and are pending until they land; without one they are
 * credited in the same call. Tests therefore choose between the two paths by creating a FakeFlyIn
 * or leaving it out.
 */
#include "progression/Currency.h"

#include "FakePorts.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/scene/GameObject.h"
#include "progression/CardManager.h"
#include "services/GameTime.h"
#include "services/analytics/AnalyticsTestSupport.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using progression_test::FakeFlyIn;
using progression_test::FakeHud;

// A city session with analytics recording, the currency and a HUD that remembers its counters.
class CurrencyTest : public analytics_test::AnalyticsTest {
protected:
    // The base class goes first because it provides m_engine, which the later steps need. The
    // components get one frame together before analytics is told that the game has started.
    void SetUp() override {
        AnalyticsTest::SetUp();
        auto* game = platform::GameObject::Create("Game")->AddComponent<Game>();
        // Disabled before RunFrame, so the Game component serves the session without running its
        // own per-frame work.
        game->SetEnabled(false);
        Game::State = GameState::City(GameSlot::User1, false);
        platform::GameObject::Create("GameTime")->AddComponent<GameTime>();
        auto* analytics = platform::GameObject::Create("Analytics")->AddComponent<Analytics>();
        m_currency = platform::GameObject::Create("Currency")->AddComponent<Currency>();
        m_engine->RunFrame();
        analytics->GameStart();
        RegisterRecorder();
    }

    void TearDown() override {
        // Game::State is static, so the city session would otherwise leak into the next test.
        Game::State = GameState::TitleScreen();
        AnalyticsTest::TearDown();
    }

    // The "spent" and "remaining" of every spend event, in order.
    std::vector<std::pair<int, int>> SpendEvents(std::string_view id) const {
        std::vector<std::pair<int, int>> found;
        for (const auto& call : Events()) {
            if (call.EventId == id) {
                // Both values must be present and stored as int; std::get throws on a variant that
                // holds another type.
                found.emplace_back(std::get<int>(*call.Data.Find("spent")),
                                   std::get<int>(*call.Data.Find("remaining")));
            }
        }
        return found;
    }

    // A member, so it already exists when SetUp creates the Currency that reports to it.
    FakeHud m_hud;
    Currency* m_currency = nullptr;
};

// One row: a balance, a spend through one of the two ways, and the balance, result and analytics
// event expected from it.
struct SpendCase {
    const char* Name;
    CurrencyType Currency;
    int Balance;
    int Amount;
    bool UseTrySpend;
    int ExpectedBalance;
    // Matters only for TrySpend. Rows with a plain spend hold true, because the loop's result
    // variable starts as true and stays so.
    bool ExpectedTry;
    // The amount actually taken, not the amount asked for; empty when no spend event may be sent.
    std::optional<int> ReportedSpent;
};

TEST_F(CurrencyTest, SpendingTakesWhatIsThereAndTrySpendTakesAllOrNothing) {
    // With 100 coins and a price of 250, SpendCoins takes 100, leaves 0 and reports 100 spent,
    // while TrySpend returns false, leaves 100 and reports nothing. A price of zero succeeds in
    // TrySpend even at a balance of zero.
    const std::vector<SpendCase> cases = {
        {"coins paid in full", CurrencyType::Coins, 300, 250, false, 50, true, 250},
        {"coins short are emptied and only what was taken is reported", CurrencyType::Coins, 100, 250, false,
         0, true, 100},
        {"coins of nothing report nothing", CurrencyType::Coins, 100, 0, false, 100, true, std::nullopt},
        {"negative coins report nothing", CurrencyType::Coins, 100, -5, false, 100, true, std::nullopt},
        {"gems paid in full", CurrencyType::Gems, 20, 20, false, 0, true, 20},
        {"gems short are emptied", CurrencyType::Gems, 5, 8, false, 0, true, 5},
        {"try coins affordable", CurrencyType::Coins, 300, 300, true, 0, true, 300},
        {"try coins short spends nothing", CurrencyType::Coins, 100, 250, true, 100, false, std::nullopt},
        {"try gems short spends nothing", CurrencyType::Gems, 3, 4, true, 3, false, std::nullopt},
        {"try of nothing is affordable", CurrencyType::Gems, 0, 0, true, 0, true, std::nullopt},
        {"try expansion cards", CurrencyType::ExpansionCards, 3, 2, true, 1, true, std::nullopt},
        {"try expansion cards short", CurrencyType::ExpansionCards, 1, 2, true, 1, false, std::nullopt},
        {"try of no currency", CurrencyType::None, 10, 1, true, 10, false, std::nullopt},
    };
    for (const SpendCase& c : cases) {
        // Drops the events of the previous row, since each row expects at most one.
        m_calls.clear();
        // Currencies that are not under test get 10. The row for None relies on this: its expected
        // balance of 10 is that of the coins.
        m_currency->SetCoins(c.Currency == CurrencyType::Coins ? c.Balance : 10, true);
        m_currency->SetGems(c.Currency == CurrencyType::Gems ? c.Balance : 10, true);
        m_currency->SetExpansionCards(c.Currency == CurrencyType::ExpansionCards ? c.Balance : 10, true);
        bool tried = true;
        if (c.UseTrySpend) {
            tried = m_currency->TrySpend(c.Currency, c.Amount, "building_upgrade");
        } else if (c.Currency == CurrencyType::Coins) {
            // The spend methods return the balance that is left, not the amount taken.
            EXPECT_EQ(m_currency->SpendCoins(c.Amount, "building_upgrade"), c.ExpectedBalance) << c.Name;
        } else {
            EXPECT_EQ(m_currency->SpendGems(c.Amount, "goal_speedup"), c.ExpectedBalance) << c.Name;
        }
        // None has no balance of its own, so the coins are checked to be untouched instead.
        const CurrencyType shown = c.Currency == CurrencyType::None ? CurrencyType::Coins : c.Currency;
        EXPECT_EQ(tried, c.ExpectedTry) << c.Name;
        EXPECT_EQ(m_currency->Balance(shown), c.ExpectedBalance) << c.Name;

        const auto coins = SpendEvents("spend_standard_currency");
        const auto gems = SpendEvents("spend_premium_currency");
        const auto& reported = c.Currency == CurrencyType::Gems ? gems : coins;
        // Spending expansion cards sends neither event, so those rows expect zero here even when
        // the spend succeeds.
        EXPECT_EQ(coins.size() + gems.size(), c.ReportedSpent ? 1u : 0u) << c.Name;
        // A failed EXPECT does not end the test, so the list is checked again before its first
        // entry is read.
        if (c.ReportedSpent && !reported.empty()) {
            EXPECT_EQ(reported[0], std::make_pair(*c.ReportedSpent, c.ExpectedBalance)) << c.Name;
        }
    }
}

TEST_F(CurrencyTest, BalancesNeverGoBelowZero) {
    m_currency->SetCoins(-5, true);
    EXPECT_EQ(m_currency->Coins(), 0);
    // A negative gain is accepted as input, but the result stops at zero.
    EXPECT_EQ(m_currency->AddGems(-3), 0);
    m_currency->SetExpansionCards(2, false);
    // Only 2 cards are there, so asking for 5 empties the balance, as with the other currencies.
    EXPECT_EQ(m_currency->SpendExpansionCards(5), 0);
    EXPECT_EQ(m_hud.Coins, 0);
    EXPECT_EQ(m_hud.Gems, 0);
}

TEST_F(CurrencyTest, ANewCityStartsWithItsGrantShownWithoutAnimation) {
    m_currency->m_newExpansionCards = 2;
    // Restoring without a snapshot is how a new city begins. The expansion cards come from the
    // field set above; the coins and gems are the defaults.
    m_currency->Restore(nullptr);
    EXPECT_EQ(m_currency->Coins(), 1000);
    EXPECT_EQ(m_currency->Gems(), 100);
    EXPECT_EQ(m_currency->ExpansionCards(), 2);
    EXPECT_EQ(m_hud.Coins, 1000);
    EXPECT_EQ(m_hud.Gems, 100);
    EXPECT_TRUE(m_hud.CoinsInstant);
    EXPECT_TRUE(m_hud.GemsInstant);
}

TEST_F(CurrencyTest, EarnedCoinsLandWholeWhenTheyArriveAndTheSnapshotCountsThemMeanwhile) {
    // While this fake exists, earned amounts wait in its list of flights until LandAll is called.
    FakeFlyIn flyIn;
    auto* coinImage = platform::GameObject::Create("CoinImage")->AddComponent<platform::Image>();
    // Has to be set before the coins are earned, because the flight takes this image's transform
    // as its target.
    m_currency->m_coinImage = coinImage;
    m_currency->SetCoins(100, true);
    m_currency->SetGems(7, true);

    m_currency->WorldAddCoins(40, platform::Vector3(1.0f, 0.0f, 2.0f));
    ASSERT_EQ(flyIn.Flights.size(), 1u);
    EXPECT_EQ(flyIn.Flights[0].Target, coinImage->GetTransform());
    EXPECT_TRUE(flyIn.Flights[0].Animate);
    EXPECT_EQ(m_currency->Coins(), 100);

    // The snapshot adds what is still flying, 100 + 40 = 140, so a save made during the flight
    // loses nothing.
    const Currency::Snapshot saved = m_currency->TakeSnapshot();
    EXPECT_EQ(saved.Coins, 140);
    EXPECT_EQ(saved.Gems, 7);
    EXPECT_EQ(m_currency->Coins(), 100) << "a snapshot never credits";

    EXPECT_EQ(m_currency->Pending(CurrencyType::Coins), 40);
    // Landing moves the 40 from pending to the balance. If they stayed pending as well, the next
    // snapshot would show 180.
    flyIn.LandAll();
    EXPECT_EQ(m_currency->Coins(), 140);
    EXPECT_EQ(m_currency->Pending(CurrencyType::Coins), 0);
    EXPECT_EQ(m_currency->TakeSnapshot().Coins, 140) << "landed coins are counted once";
    EXPECT_EQ(m_hud.Coins, 140);
    EXPECT_FALSE(m_hud.CoinsInstant);

    // Emptied first, so the 140 below can only come from the snapshot. The restored value is shown
    // at once, unlike the landing, which is animated.
    m_currency->SetCoins(0, true);
    m_currency->Restore(&saved);
    EXPECT_EQ(m_currency->Coins(), 140);
    EXPECT_TRUE(m_hud.CoinsInstant);
}

TEST_F(CurrencyTest, WithoutAFlyInEarnedCoinsAndGemsLandAtOnceAndNothingIsPending) {
    m_currency->SetCoins(100, true);
    m_currency->SetGems(7, true);
    m_currency->WorldAddCoins(40, platform::Vector3::Zero());
    m_currency->WorldAddGems(3, platform::Vector3::Zero());
    // A negative gain is ignored here: the coins end at 100 + 40 = 140, not at 135.
    m_currency->WorldAddCoins(-5, platform::Vector3::Zero());
    EXPECT_EQ(m_currency->Coins(), 140);
    EXPECT_EQ(m_currency->Gems(), 10);
    EXPECT_EQ(m_currency->Pending(CurrencyType::Coins), 0);
    EXPECT_EQ(m_hud.Coins, 140) << "the counter reads the balance on the change notice";
    EXPECT_EQ(m_hud.Gems, 10);
    EXPECT_EQ(m_currency->TakeSnapshot().Coins, 140);
}

TEST_F(CurrencyTest, PendingCoinsAreDroppedWithTheSessionAndByARestore) {
    FakeFlyIn flyIn;
    m_currency->SetCoins(100, true);
    m_currency->WorldAddCoins(40, platform::Vector3::Zero());
    // The 40 flying coins are forgotten without being credited, so the snapshot falls back to the
    // bare balance.
    m_currency->DropPending();
    EXPECT_EQ(m_currency->TakeSnapshot().Coins, 100);
    m_currency->WorldAddCoins(30, platform::Vector3::Zero());
    const Currency::Snapshot saved{500, 5, 0};
    // Replaces the balance and drops the 30 still pending; if they were kept, the snapshot would
    // show 530 instead of 500.
    m_currency->Restore(&saved);
    EXPECT_EQ(m_currency->TakeSnapshot().Coins, 500) << "what flew in the session left behind stays there";
}

TEST_F(CurrencyTest, ExpansionCardsAndUnknownCurrenciesLeaveTheHudAlone) {
    m_currency->SetCoins(5, true);
    // Balances stop at zero, so the HUD would not be given -1; if it is still there at the end,
    // neither counter was written.
    m_hud.Coins = -1;
    m_hud.Gems = -1;
    EXPECT_EQ(m_currency->AddExpansionCards(2), 2);
    m_currency->Add(9, CurrencyType::None);
    // A value outside the named currencies is treated like None: nothing is added to the coins.
    m_currency->Add(9, static_cast<CurrencyType>(7));
    EXPECT_EQ(m_hud.Coins, -1);
    EXPECT_EQ(m_hud.Gems, -1);
    EXPECT_EQ(m_currency->Coins(), 5);
}

TEST_F(CurrencyTest, LookupsFallBackForWhatIsNotACurrency) {
    // The colour of expansion cards is read from this manager's epic colour, so it must exist
    // before the lookup.
    auto* cards = platform::GameObject::Create("CardManager")->AddComponent<CardManager>();
    cards->m_epicColor = platform::Color(0.9f, 0.5f, 0.1f, 1.0f);
    EXPECT_EQ(Currency::GetColor(CurrencyType::ExpansionCards), cards->m_epicColor);
    EXPECT_EQ(Currency::GetColor(CurrencyType::None), platform::Color::White());
    EXPECT_EQ(Currency::GetText(EntityType::CurrencyGems), "Gems");
    EXPECT_EQ(Currency::GetText(EntityType::House1), "");
    EXPECT_EQ(Currency::GetIcon(EntityType::House1), nullptr);
    EXPECT_EQ(Currency::GetLargeIcon(EntityType::None), nullptr);
    EXPECT_TRUE(Currency::GetAnimIcons(CurrencyType::Gems).empty());
    EXPECT_TRUE(Currency::IsValid(CurrencyType::ExpansionCards));
    EXPECT_FALSE(Currency::IsValid(CurrencyType::None));
}

} // namespace
