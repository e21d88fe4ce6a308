/*
 * Checks the supercharge dialog in two parts: the rules for its risk text and rewards, which need
 * no city, and the dialog itself on a power plant in a running one. The city tests set the
 * building's capacities or risk, open the dialog by way of the building's status, and read the
 * widgets after some frames. They end it by cancel, background tap or confirm, of which only
 * confirm may start a supercharge. One building serves all rounds of a loop, so each round has to
 * close the dialog before the next opens it.
 */
#include "dialogs/DialogSupercharge.h"

#include "buildings/Building.h"
#include "buildings/BuildingLevel.h"
#include "buildings/BuildingPlacement.h"
#include "buildings/Resource.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIShop.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// A half goes to the even neighbour: 9.5 and 10.5 both read 10, 2.5 reads 2 and 3.5 reads 4. A
// value such as 1e30 does not fit an int, so the clamp has to come before the conversion. NaN
// reads as 0, and so does every risk in the tutorial.
TEST(DialogSuperchargeRiskTest, TheRiskReadsAsFourCharactersRoundedHalfToEvenAndClamped) {
    const struct {
        float Risk;
        bool Tutorial;
        const char* Text;
    } cases[] = {
        {0.0f, false, "  0%"},    {7.0f, false, "  7%"},
        {9.5f, false, " 10%"},    {10.5f, false, " 10%"},
        {2.5f, false, "  2%"},    {3.5f, false, "  4%"},
        {42.4f, false, " 42%"},   {99.4f, false, " 99%"},
        {99.5f, false, "100%"},   {100.0f, false, "100%"},
        {250.0f, false, "100%"},  {-3.0f, false, "  0%"},
        {1.0e30f, false, "100%"}, {std::numeric_limits<float>::quiet_NaN(), false, "  0%"},
        {64.0f, true, "  0%"},
    };
    for (const auto& c : cases) {
        // The percent is written into a string that already has four characters. The letters would
        // remain visible in any place left unwritten, such as the leading spaces of a one-digit
        // risk.
        std::string text = "PPP%";
        DialogSupercharge::WritePercent(text, DialogSupercharge::RiskPercent(c.Risk, c.Tutorial));
        EXPECT_EQ(text, c.Text) << c.Risk << (c.Tutorial ? " in the tutorial" : "");
    }
}

TEST(DialogSuperchargeRewardTest, EachRewardIsCapacityTimesMultiplierTruncatedAndZeroWithoutCapacity) {
    const struct {
        int ResourceCapacity;
        int CoinCapacity;
        float ResourceMultiplier;
        float CoinMultiplier;
        int Resources;
        int Coins;
    } cases[] = {
        {4, 10, 2.25f, 5.0f, 9, 50}, {3, 7, 2.25f, 1.5f, 6, 10},  {0, 10, 2.25f, 5.0f, 0, 50},
        {4, 0, 2.25f, 5.0f, 9, 0},   {-2, -1, 2.25f, 5.0f, 0, 0}, {3, 3, 0.3f, 0.2f, 0, 0},
    };
    for (const auto& c : cases) {
        BuildingLevel level;
        level.m_resourceSupply.m_productionCapacity = c.ResourceCapacity;
        level.m_coinSupply.m_productionCapacity = c.CoinCapacity;
        Resource::SuperchargeSettings settings;
        settings.CapacityMultiplierResources = c.ResourceMultiplier;
        settings.CapacityMultiplierCoins = c.CoinMultiplier;
        const DialogSupercharge::Rewards rewards = DialogSupercharge::ComputeRewards(level, settings);
        EXPECT_EQ(rewards.Resources, c.Resources) << c.ResourceCapacity << " x " << c.ResourceMultiplier;
        EXPECT_EQ(rewards.Coins, c.Coins) << c.CoinCapacity << " x " << c.CoinMultiplier;
    }
}

// A city past its tutorial with a power plant landed on a free tile, opened as the player does: a tap on it
// opens its status, whose supercharge button replaces the status by this dialog.
class DialogSuperchargeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        m_building = Building::Spawn(EntityType::WorkplacePower1, 0, 1, false);
        ASSERT_NE(m_building, nullptr);
        ASSERT_NE(m_building->m_buildingLevel, nullptr);
        // The first landing is paid for, so the player is handed its price first.
        const BuildingLevel::Cost& price = m_building->m_buildingLevel->m_cost;
        UIShop::Instance->AddCards(EntityType::WorkplacePower1, price.m_priceCards);
        // The price is added to the coins already held, so paying for the landing leaves the
        // player with what the city started with.
        Currency::Instance->SetCoins(Currency::Instance->Coins() + price.m_priceCoins, true);
        // The building moves to a free tile before it lands, and the assert after that stops the
        // test if the landing was refused.
        m_building->MoveToVacant();
        m_building->SetLanded(Landing::Landed, Motion::Instant);
        ASSERT_TRUE(m_building->Landed());
        m_scenario.RunFrames(30);
    }

    static DialogSupercharge& Dialog() { return *DialogSupercharge::Instance; }

    void Open() {
        // Both flags are cleared in the same frame as the touch, so no production can set them in
        // between. The touch must lead to the status dialog, not to a collection.
        m_scenario.RunFrameCalling([this] {
            m_building->m_isReadyToCollectCoins = false;
            m_building->m_isReadyToCollectResources = false;
            BuildingPlacement::Instance->QuickTouch_CollectOrShowStatus(m_building, m_building->TopPosition);
        });
        m_scenario.RunFrames(20);
        ASSERT_TRUE(DialogBuildingStatus::Instance->IsInUse());
        m_scenario.RunFrameCalling([] { DialogBuildingStatus::Instance->OnButtonSupercharge(); });
        m_scenario.RunFrames(20);
        ASSERT_TRUE(Dialog().IsInUse());
        ASSERT_FALSE(DialogBuildingStatus::Instance->IsInUse()) << "replaced, not stacked";
    }

    // Sets the two values the rewards are computed from. It is called before Open, so the dialog
    // is filled from them.
    void SetCapacities(int resources, int coins) {
        m_building->m_buildingLevel->m_resourceSupply.m_productionCapacity = resources;
        m_building->m_buildingLevel->m_coinSupply.m_productionCapacity = coins;
    }

    const std::string& RiskText() const { return Dialog().m_riskOfFailureText->GetText(); }

    MenuScenario m_scenario;
    // Spawned in SetUp. The fixture holds a plain pointer and does not delete the building itself.
    Building* m_building = nullptr;
};

TEST_F(DialogSuperchargeTest, OneOrTwoRewardLinesWithTheResourceFirstAndCoinsAlone) {
    const Resource::SuperchargeSettings& settings = Resource::Instance->m_superchargeSettings;
    const platform::SpritePtr coin = Currency::GetIcon(CurrencyType::Coins);
    const platform::SpritePtr power = Resource::Instance->GetIcon(ResourceType::Power);
    // The icons are compared by pointer, so a missing one has to stop the test here, or two nulls
    // would pass as the same picture.
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(power, nullptr);
    const struct {
        int ResourceCapacity;
        int CoinCapacity;
        const char* Title;
        bool SecondLine;
        platform::SpritePtr Icon1;
    } cases[] = {
        {4, 10, "Rewards:", true, power},
        {0, 10, "Reward:", false, coin},
        {4, 0, "Reward:", false, power},
    };
    for (const auto& c : cases) {
        SetCapacities(c.ResourceCapacity, c.CoinCapacity);
        Open();
        // The expected amounts follow the game's current multipliers, cut to whole numbers like
        // the rewards, so retuning the settings does not break the test.
        const int resources =
            static_cast<int>(static_cast<float>(c.ResourceCapacity) * settings.CapacityMultiplierResources);
        const int coins =
            static_cast<int>(static_cast<float>(c.CoinCapacity) * settings.CapacityMultiplierCoins);
        EXPECT_EQ(Dialog().m_rewardTitle->GetText(), c.Title);
        EXPECT_TRUE(Dialog().m_reward1Root->ActiveSelf());
        EXPECT_EQ(Dialog().m_reward2Root->ActiveSelf(), c.SecondLine);
        EXPECT_EQ(Dialog().m_reward1Icon->GetSprite(), c.Icon1);
        // The resource takes the first line whenever it has capacity. Coins move up to that line
        // only when they are alone.
        EXPECT_EQ(Dialog().m_reward1Qty->GetText(),
                  "x" + std::to_string(c.ResourceCapacity > 0 ? resources : coins));
        if (c.SecondLine) {
            EXPECT_EQ(Dialog().m_reward2Icon->GetSprite(), coin);
            EXPECT_EQ(Dialog().m_reward2Qty->GetText(), "x" + std::to_string(coins));
        }
        // Closed by cancel, because confirm would start a supercharge that runs on into the next
        // round.
        m_scenario.RunFrameCalling([] { Dialog().OnButtonCancel(); });
        m_scenario.RunFrames(20);
    }
}

TEST_F(DialogSuperchargeTest, TheRiskTextIsRewrittenOnlyWhenTheRoundedPercentChangesAndBlinks) {
    m_building->SuperchargeRiskOfFailure = 42.0f;
    Open();
    EXPECT_EQ(RiskText(), " 42%");

    // A marker the dialog would never write: it stays as long as the text is left alone. 42.3
    // still rounds to 42, so nothing is written, while 7.2 gives 7 and replaces it.
    Dialog().m_riskOfFailureText->SetText("kept");
    m_building->SuperchargeRiskOfFailure = 42.3f;
    m_scenario.RunFrames(2);
    EXPECT_EQ(RiskText(), "kept") << "the same rounded percent writes nothing";
    m_building->SuperchargeRiskOfFailure = 7.2f;
    m_scenario.RunFrames(1);
    EXPECT_EQ(RiskText(), "  7%");

    int shown = 0;
    // Sixty frames cover one whole blink wherever it starts: 12 frames off and 48 on, with one
    // frame of tolerance at the edges.
    for (int frame = 0; frame < 60; ++frame) {
        m_scenario.RunFrames(1);
        shown += Dialog().m_riskOfFailureText->IsEnabled() ? 1 : 0;
    }
    EXPECT_NEAR(shown, 48, 1) << "off for the first fifth of every second";
}

TEST_F(DialogSuperchargeTest, EveryClosingRemovesTheOutlineAndDeselectsTheBuilding) {
    const struct {
        const char* How;
        void (*Close)();
    } cases[] = {
        {"cancel",
         [] {
             Dialog().OnButtonCancel();
         }},
        {"background tap",
         [] {
             UIController::Instance->CloseTopDialog(false);
         }},
        {"confirm",
         [] {
             Dialog().OnButtonConfirm();
         }},
    };
    for (const auto& c : cases) {
        Open();
        EXPECT_TRUE(m_building->Selected()) << c.How;
        EXPECT_EQ(Dialog().GetBuilding(), m_building);
        // An outline is set by hand, so that finding none afterwards proves the closing removed
        // it.
        m_building->Model().OutlineIndex = 1;
        m_scenario.RunFrameCalling(c.Close);
        m_scenario.RunFrames(20);
        EXPECT_FALSE(Dialog().IsInUse()) << c.How;
        EXPECT_FALSE(m_building->Selected()) << c.How;
        EXPECT_EQ(m_building->Model().OutlineIndex, BuildingModel::OutlineIndexNone) << c.How;
        // After confirm the supercharge is still running. Waiting for its end keeps it out of
        // anything that follows, should the order of the cases change.
        m_scenario.RunUntil([this] { return !m_building->Supercharge().InProgress(); });
    }
}

TEST_F(DialogSuperchargeTest, ConfirmStartsTheSuperchargeAndCancelLeavesTheBuildingAlone) {
    Open();
    // Cancel is tried first, while the building is idle, so a supercharge found running later can
    // only come from confirm.
    m_scenario.RunFrameCalling([] { Dialog().OnButtonCancel(); });
    EXPECT_FALSE(m_building->Supercharge().InProgress());

    Open();
    m_scenario.RunFrameCalling([] { Dialog().OnButtonConfirm(); });
    ASSERT_TRUE(m_building->Supercharge().InProgress()) << "confirm starts the supercharge";
    // 3.8 x 60 = 228 frames, which stays just short of the 240 that four seconds take.
    m_scenario.RunFrames(static_cast<int>(3.8f * 60.0f));
    EXPECT_TRUE(m_building->Supercharge().InProgress()) << "for the whole four seconds";
}

} // namespace
