/*
 * Checks the popup that reports how a building's supercharge ended, and above all when the
 * building's waiting coins are collected. The fixture enters a real city, lands power plants and
 * hands their results to Popup().Trigger. A result that is on show collects when its hide ends,
 * one replaced before it showed collects at once, and leaving or quitting collects before the save
 * is written. IsInUse ends when the hide begins and IsOnScreen when it is over, so the tests wait
 * on the second before they look at the building.
 */
#include "hud/HUDSuperchargeResult.h"

#include "buildings/Building.h"
#include "buildings/BuildingLevel.h"
#include "buildings/Resource.h"
#include "dialogs/DialogSupercharge.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/Scheduler.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progression/Currency.h"
#include "support/LandOnVacantTile.h"
#include "support/MenuScenario.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using Restriction = Scheduler::Restriction;

// The popup in the city's own HUD, reporting on power plants landed on free tiles.
class HUDSuperchargeResultTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can use Popup() without
    // checking the pointer.
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(HUDSuperchargeResult::Instance, nullptr);
    }

    // Reads Instance on each call instead of keeping a pointer, since some tests leave the city
    // and enter it again.
    static HUDSuperchargeResult& Popup() { return *HUDSuperchargeResult::Instance; }

    // The two ways a player leaves a city, each ending with the slot's save on disk.
    std::vector<std::pair<const char*, std::function<void()>>> Leaves() {
        // Quitting stands last because the loops enter the slot again only from the title screen.
        // The lambdas return void, as ASSERT_TRUE requires; a failure in one ends that lambda and
        // not the calling test.
        return {
            {"to the title screen",
             [this] {
                 ASSERT_TRUE(m_scenario.LeaveToTitleScreen());
             }},
            {"by quitting",
             [this] {
                 m_scenario.RunFrameCalling([] { Game::Instance->QuitGame(); });
             }},
        };
    }

    // Lands a plant with the given capacities, which decide the reward rows of its result. The
    // landing is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    Building* Plant(int resourceCapacity, int coinCapacity) {
        Building* plant = scenario::LandOnVacantTile(EntityType::WorkplacePower1);
        EXPECT_TRUE(plant->Landed());
        // The building holds its level as const, so the cast is needed to write the capacities.
        BuildingLevel& level = *const_cast<BuildingLevel*>(plant->m_buildingLevel);
        level.m_resourceSupply.m_productionCapacity = resourceCapacity;
        level.m_coinSupply.m_productionCapacity = coinCapacity;
        m_scenario.RunFrames(2);
        return plant;
    }

    // Stores waiting to be collected.
    static void Fill(Building& building) {
        // The store and the flag are set together. Tests watch the flag fall to see that the
        // building has collected, and the 25 coins then turn up in the balance.
        building.m_coinProduction = 25.0f;
        building.m_isReadyToCollectCoins = true;
    }

    // The call is made from inside a frame, as it would be in the running game, so one frame has
    // passed when this returns.
    void Trigger(Building* building, bool success) {
        m_scenario.RunFrameCalling([building, success] { Popup().Trigger(building, success); });
    }

    // An empty reference counts as inactive.
    static bool Active(const platform::Ref<platform::GameObject>& object) {
        return object && object->ActiveSelf();
    }

    // A missing label reads as empty text, so a comparison fails instead of following an empty
    // reference.
    static std::string Qty(const platform::Ref<platform::Text>& text) { return text ? text->GetText() : ""; }

    // Just inside the popup's top left corner, away from the building's marker at the screen's centre.
    static platform::Vector2 InsideCorner(const platform::Component& component) {
        const platform::Rect screen =
            platform::UiGeometry::ScreenRect(*component.GetComponent<platform::RectTransform>(), nullptr);
        // The y axis points up, so the top edge is y + height. A rectangle at (100, 200) sized 300
        // by 150 gives the point (112, 338).
        return {screen.x + 12.0f, screen.y + screen.height - 12.0f};
    }

    static bool Restricted() {
        return Scheduler::RestrictionHoldsInGame(Restriction::SuperchargeResultShowing);
    }

    MenuScenario m_scenario;
};

TEST_F(HUDSuperchargeResultTest, ASuccessShowsForItsTimeThenHidesAndTheBuildingCollectsWhenTheHideEnds) {
    Building* plant = Plant(8, 4);
    Fill(*plant);
    const int coins = Currency::Instance->Coins();
    Trigger(plant, true);
    m_scenario.RunFrames(1);
    ASSERT_TRUE(Popup().IsInUse());
    EXPECT_TRUE(Restricted());
    EXPECT_TRUE(Active(Popup().m_success));
    EXPECT_FALSE(Active(Popup().m_fail));
    EXPECT_EQ(Popup().GetBuilding(), plant);

    // Four seconds are 240 frames. These 230 stop just short of the end, and the 12 further down
    // go past it.
    m_scenario.RunFrames(60 * 4 - 10);
    EXPECT_TRUE(Popup().IsInUse()) << "four seconds on show";
    EXPECT_TRUE(plant->m_isReadyToCollectCoins) << "nothing is collected while it shows";
    m_scenario.RunFrames(12);
    EXPECT_FALSE(Popup().IsInUse());
    // The hide takes some frames of its own; collecting and lifting the restriction wait for its
    // end, not its start.
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Popup().IsOnScreen(); }, 60));
    m_scenario.RunFrames(1);
    EXPECT_FALSE(Restricted()) << "the scheduler's alerts may run again";
    EXPECT_FALSE(plant->m_isReadyToCollectCoins) << "collected when the hide ended";
    // The balance is read three seconds after the flag fell, which gives the coins time to reach
    // it.
    m_scenario.RunFrames(180);
    EXPECT_EQ(Currency::Instance->Coins(), coins + 25);
    EXPECT_TRUE(Popup().GetGameObject()->ActiveSelf()) << "the popup's object stays awake while hidden";
}

// Each quantity is capacity times multiplier, cut to a whole number: 8 x 2.25 = 18, and 3 x 1.5 =
// 4.5 shows as 4. Coins count five times, so 4 make 20 and 3 make 15. The second row appears only
// when both capacities are above zero; with coins alone, or with neither, the coins move up to the
// first row.
TEST_F(HUDSuperchargeResultTest, TheRewardRowsFollowTheCapacities) {
    struct Case {
        const char* Name;
        int Resources;
        int Coins;
        float ResourceMultiplier;
        bool SecondRow;
        std::string First;
        std::string Second;
        bool FirstIsCoin;
    };
    const Case cases[] = {
        {"both", 8, 4, 2.25f, true, "x18", "x20", false},
        {"coins only", 0, 3, 2.25f, false, "x15", "", true},
        {"neither", 0, 0, 2.25f, false, "x0", "", true},
        {"cut toward zero", 3, 0, 1.5f, false, "x4", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set before the trigger, so the popup works out its quantities with this case's
        // multiplier.
        Resource::Instance->m_superchargeSettings.CapacityMultiplierResources = c.ResourceMultiplier;
        Building* plant = Plant(c.Resources, c.Coins);
        Trigger(plant, true);
        m_scenario.RunFrames(2);
        ASSERT_TRUE(Popup().IsInUse());
        EXPECT_TRUE(Active(Popup().m_reward1Root));
        EXPECT_EQ(Active(Popup().m_reward2Root), c.SecondRow);
        EXPECT_EQ(Qty(Popup().m_reward1Qty), c.First);
        if (c.SecondRow) {
            EXPECT_EQ(Qty(Popup().m_reward2Qty), c.Second);
            EXPECT_EQ(Popup().m_reward2Icon->GetSprite(), Currency::GetIcon(CurrencyType::Coins));
        }
        EXPECT_EQ(Popup().m_reward1Icon->GetSprite() == Currency::GetIcon(CurrencyType::Coins),
                  c.FirstIsCoin);
        // The popup has to be fully hidden before the next case, or the next result would wait
        // behind this one. Removing the plant keeps the cases from piling up in the city.
        m_scenario.RunFrameCalling([] { Popup().OnClick(); });
        ASSERT_TRUE(m_scenario.RunUntil([] { return !Popup().IsOnScreen(); }, 60));
        plant->Despawn();
        m_scenario.RunFrames(1);
    }
}

TEST_F(HUDSuperchargeResultTest, ATapHidesAtOnceAndASecondResultWaitsForTheFirstToHide) {
    Building* first = Plant(8, 4);
    Building* second = Plant(8, 4);
    Fill(*first);
    Fill(*second);
    Trigger(first, true);
    m_scenario.RunFrames(30);
    ASSERT_TRUE(Popup().IsInUse());

    // The second result does not replace the text at once. It starts the hide of the first, waits
    // until that is over and then shows.
    Trigger(second, false);
    EXPECT_FALSE(Popup().IsInUse()) << "the shown result hides first";
    EXPECT_TRUE(Popup().IsOnScreen());
    ASSERT_TRUE(m_scenario.RunUntil([] { return Popup().IsInUse(); }, 60));
    EXPECT_FALSE(first->m_isReadyToCollectCoins) << "the first building collects when its showing ends";
    EXPECT_TRUE(second->m_isReadyToCollectCoins);
    EXPECT_TRUE(Active(Popup().m_fail));
    EXPECT_FALSE(Active(Popup().m_success));
    EXPECT_EQ(Popup().GetBuilding(), second);
    // Three seconds counted from the second showing. Time spent waiting behind the first result
    // must not shorten these.
    m_scenario.RunFrames(60 * 3);
    EXPECT_TRUE(Popup().IsInUse()) << "the second result gets its full time";

    // Goes through the scripted pointer and not through OnClick, so the popup must really receive
    // the tap.
    m_scenario.Script().Tap(InsideCorner(Popup()));
    m_scenario.RunFrames(3);
    EXPECT_FALSE(Popup().IsInUse()) << "tapped away";
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Popup().IsOnScreen(); }, 60));
    m_scenario.RunFrames(1);
    EXPECT_FALSE(second->m_isReadyToCollectCoins);
}

// Only one result can wait. The third takes the place of the second, which will never be shown and
// so has to collect right then; the first is still hiding and collects when that ends.
TEST_F(HUDSuperchargeResultTest, ResultsInARowEachCollectForTheirOwnBuilding) {
    Building* shown = Plant(8, 4);
    Building* replaced = Plant(8, 4);
    Building* last = Plant(8, 4);
    for (Building* plant : {shown, replaced, last}) {
        Fill(*plant);
    }
    Trigger(shown, true);
    m_scenario.RunFrames(10);
    ASSERT_TRUE(Popup().IsInUse());

    Trigger(replaced, true);
    ASSERT_TRUE(Popup().IsOnScreen()) << "the first result is still hiding";
    Trigger(last, false);
    EXPECT_FALSE(replaced->m_isReadyToCollectCoins) << "a result replaced before it showed collects at once";
    EXPECT_TRUE(shown->m_isReadyToCollectCoins);
    EXPECT_TRUE(last->m_isReadyToCollectCoins);

    ASSERT_TRUE(m_scenario.RunUntil([] { return Popup().IsInUse(); }, 60));
    EXPECT_FALSE(shown->m_isReadyToCollectCoins) << "the shown one collects when its hide ends";
    EXPECT_TRUE(last->m_isReadyToCollectCoins);
    EXPECT_EQ(Popup().GetBuilding(), last);
    EXPECT_TRUE(Active(Popup().m_fail));

    m_scenario.RunFrameCalling([] { Popup().OnClick(); });
    ASSERT_TRUE(m_scenario.RunUntil([] { return !Popup().IsOnScreen(); }, 60));
    m_scenario.RunFrames(1);
    EXPECT_FALSE(last->m_isReadyToCollectCoins);
}

// The popup must let go of a building that is removed under it, and must still hide and lift the
// scheduler's restriction with no building to collect from.
TEST_F(HUDSuperchargeResultTest, ABuildingGoneWhileItsResultShowsIsForgotten) {
    Building* plant = Plant(8, 4);
    Trigger(plant, true);
    m_scenario.RunFrames(5);
    m_scenario.RunFrameCalling([plant] { plant->Despawn(); });
    m_scenario.RunFrames(2);
    EXPECT_EQ(Popup().GetBuilding(), nullptr);
    m_scenario.RunFrameCalling([] { Popup().OnClick(); });
    EXPECT_TRUE(m_scenario.RunUntil([] { return !Popup().IsOnScreen(); }, 60));
    EXPECT_FALSE(Restricted());
}

// Leaving the city or quitting while a building supercharges ends the supercharge with its roll, and its
// result collects before the save: the reward is not lost with the session.
TEST_F(HUDSuperchargeResultTest, ALeaveOrAQuitWhileABuildingSuperchargesKeepsItsReward) {
    for (const auto& [name, leave] : Leaves()) {
        SCOPED_TRACE(name);
        // The first round ends on the title screen, so the second has to enter the city again.
        if (Game::State.IsTitleScreen()) {
            ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
        }
        Building* plant = Plant(8, 4);
        // No risk of failure makes the closing roll a certain success, so the expected reward is
        // fixed.
        plant->SuperchargeRiskOfFailure = 0.0f;
        m_scenario.RunFrameCalling([plant] {
            plant->Supercharge().Trigger(
                DialogSupercharge::kDuration, DialogSupercharge::kStretchHeightAtStart,
                DialogSupercharge::kStretchHeightAtEnd, DialogSupercharge::kStretchRateAtStart,
                DialogSupercharge::kStretchRateAtEnd);
        });
        m_scenario.RunFrames(30);
        // The supercharge must still be running here, or the leave would have nothing to end
        // early.
        ASSERT_TRUE(plant->Supercharge().InProgress());
        const int coins = Currency::Instance->Coins();

        leave();
        // The save is read back from disk, since that is what has to hold the reward once the
        // session is over.
        const auto saved = GameState::LoadUserGame(m_scenario.SlotFile(GameSlot::User1).string());
        ASSERT_TRUE(saved.has_value());
        // The coin capacity of 4 times the coin multiplier, cut to an int as in the popup's rows.
        const int reward =
            static_cast<int>(4 * Resource::Instance->m_superchargeSettings.CapacityMultiplierCoins);
        EXPECT_EQ(saved->Currency.Coins, coins + reward);
    }
}

// Leaving the city or quitting while a result shows (or waits for the popup) collects as its end would
// have: the slot's save holds the coins, and no store is left waiting in the building.
TEST_F(HUDSuperchargeResultTest, ALeaveOrAQuitWhileAResultShowsCollectsBeforeTheSave) {
    for (const auto& [name, leave] : Leaves()) {
        SCOPED_TRACE(name);
        if (Game::State.IsTitleScreen()) {
            ASSERT_TRUE(m_scenario.EnterSlot(GameSlot::User1));
        }
        Building* shown = Plant(8, 4);
        Building* waiting = Plant(8, 4);
        Fill(*shown);
        Fill(*waiting);
        Trigger(shown, true);
        m_scenario.RunFrames(10);
        ASSERT_TRUE(Popup().IsInUse());
        // Starts the hide of the first result and queues the second, so neither building has
        // collected when the leave comes.
        Trigger(waiting, true);
        const int coins = Currency::Instance->Coins();

        leave();
        const auto saved = GameState::LoadUserGame(m_scenario.SlotFile(GameSlot::User1).string());
        ASSERT_TRUE(saved.has_value());
        // Both stores of 25 must be in the save: 50 coins more than before the leave.
        EXPECT_EQ(saved->Currency.Coins, coins + 2 * 25);
        // A store left in the save beside the paid coins would count the same coins twice.
        for (const auto& building : *saved->Map.Buildings) {
            EXPECT_EQ(building.CoinProduction, 0.0f) << building.EntityType << " still holds its coins";
        }
        EXPECT_FALSE(Popup().IsInUse());
    }
}

} // namespace
