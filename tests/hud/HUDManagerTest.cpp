/*
 * Boots a whole menu scenario for each test, then drives the HUD manager and checks which
 * overlays, counters and fly-in targets result. Shown reads the state back from the UI controller,
 * the HUD manager and the Resource singleton and packs it into one string, which the mode and
 * hide-all tests compare with expected rows. Within a test the calls build on each other: the mode
 * table runs on one HUD, so each row must also switch off what the row before it left on. Most
 * changes are made instantly so that the result can be read without running frames.
 */
#include "hud/HUDManager.h"

#include "buildings/Resource.h"
#include "hud/HUDHappinessAlert.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"

#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// Shown expects the named counters to switch together with the debug button, so that one character
// can stand for the whole group.
constexpr std::array<std::string_view, 5> kTopCounters = {"Coins", "Gems", "Happiness", "VehicleCount", ""};

// A name the controller doesn't know reads as not in use instead of crashing. Such a mistake still
// surfaces in the row for mode 99, where each overlay checked through this helper is expected to
// be on.
bool InUse(std::string_view name) {
    const UIMenu* menu = UIController::Instance->GetMenu(name);
    return menu != nullptr && menu->IsInUse();
}

// What a mode shows, one character per step of the row, in the order the steps run: the loading object,
// the top counters with the debug button, "ButtonShop", "ButtonGoal", "HUDDeliveries", "HUDNextCitizen",
// the three low-stock switches (1 = hidden), "LevelPower", "LevelFood", "LevelCarParts".
std::string Shown() {
    const HUDManager& hud = *HUDManager::Instance;
    const Resource& resource = *Resource::Instance;
    // The debug button is the reference state that the counters are compared with.
    bool top = hud.m_hudDebugButton->ActiveSelf();
    for (std::string_view name : kTopCounters) {
        // A counter that disagrees replaces the row with a sentence, which can equal no expected
        // row, so the failure output names the counter at fault.
        if (!name.empty() && InUse(name) != top) {
            return "top counters disagree at " + std::string(name);
        }
    }
    std::string row;
    // The order here must match the columns of kModes. For mode 5 the row is 011110011100: no
    // loading object, then top, shop, goal and deliveries on, next citizen off, power not hidden
    // but food and roads hidden, and only the power bar in use.
    for (bool flag : {hud.m_loading->ActiveSelf(), top, InUse("ButtonShop"), InUse("ButtonGoal"),
                      InUse("HUDDeliveries"), InUse("HUDNextCitizen"), resource.HidePower, resource.HideFood,
                      resource.HideRoads, InUse("LevelPower"), InUse("LevelFood"), InUse("LevelCarParts")}) {
        row += flag ? '1' : '0';
    }
    return row;
}

// One expected row: the number given to SetHUDMode and the twelve characters Shown must return for
// it.
struct ModeCase {
    int Mode;
    const char* Shown;
};

class HUDManagerTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test
    // dereferences the HUD singletons after a failed boot.
    void SetUp() override { ASSERT_TRUE(m_scenario.Boot()); }

    MenuScenario m_scenario;
};

// The hide switches and the bars are separate columns because they aren't simply opposites: modes
// 10 to 12 leave all three switches at 0 yet show a single bar each. Modes without a row of their
// own, such as 42, show the same overlays as 99.
TEST_F(HUDManagerTest, EachModeRowShowsItsOverlays) {
    //                                loading top shop goal deliveries next | hide P F R | bars P F R
    constexpr std::array<ModeCase, 16> kModes = {{{-1, "100000111000"},
                                                  {0, "000000111000"},
                                                  {1, "010000111000"},
                                                  {2, "011100111000"},
                                                  {3, "011100011100"},
                                                  {4, "011100011100"},
                                                  {5, "011110011100"},
                                                  {6, "011110001110"},
                                                  {7, "010110001110"},
                                                  {8, "011110001110"},
                                                  {9, "011110000111"},
                                                  {10, "000000000100"},
                                                  {11, "000000000010"},
                                                  {12, "000000000001"},
                                                  {99, "011111000111"},
                                                  {42, "011111000111"}}};
    for (const ModeCase& c : kModes) {
        // The instant form lets Shown read the final state straight away, with no frames run
        // between the rows.
        HUDManager::Instance->SetHUDMode(c.Mode, true);
        EXPECT_EQ(Shown(), c.Shown) << "mode " << c.Mode;
        EXPECT_EQ(HUDManager::Instance->HUDMode(), c.Mode);
    }
    // A negative number other than -1 also gets the full row, so the overlays alone can't tell it
    // from 99. HudShowingAll has to look at the mode itself.
    HUDManager::Instance->SetHUDMode(-7, true);
    EXPECT_EQ(Shown(), "011111000111");
    EXPECT_FALSE(HUDManager::Instance->HudShowingAll()) << "only 99 counts as showing all";
    // Even without the instant flag, HudShowingAll answers for the new mode at once, before a
    // frame has run.
    HUDManager::Instance->SetHUDMode(HUDManager::ModeShowAll, false);
    EXPECT_TRUE(HUDManager::Instance->HudShowingAll());
    EXPECT_FALSE(m_scenario.Log().Messages().empty());
}

TEST_F(HUDManagerTest, ModeLinesSayWhetherTheyAreInstant) {
    // Starts the count from an empty log, so the numbers below come from the two calls that follow
    // and not from the boot.
    m_scenario.ClearLog();
    HUDManager::Instance->SetHUDMode(3, true);
    HUDManager::Instance->SetHUDMode(5, false);
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("HUDMode=3 (instant)"), 1);
    // This prefix would also match a line ending in "(instant)", so it takes the zero count on the
    // next line to show that mode 5 was logged without the suffix.
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("HUDMode=5"), 1);
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("HUDMode=5 (instant)"), 0);
    EXPECT_EQ(m_scenario.CountMessagesStartingWith("UIController error"), 0) << "every overlay is registered";
}

// The table above has the goal button off in mode 1 because nothing had enabled it there. This
// test follows the enabled state across mode changes.
TEST_F(HUDManagerTest, ModeOneShowsTheTaskButtonOnlyOnceEnabled) {
    HUDManager& hud = *HUDManager::Instance;
    hud.SetHUDMode(1, true);
    EXPECT_FALSE(InUse("ButtonGoal"));
    hud.EnableGoalButton(true, Motion::Instant);
    EXPECT_TRUE(InUse("ButtonGoal"));
    // Entering the mode again must not lose the enabled state, so the button stays although the
    // row is applied anew.
    hud.SetHUDMode(1, true);
    EXPECT_TRUE(InUse("ButtonGoal"));
    // Mode 0 shows no goal button in its row, yet enabling acts on the button directly and brings
    // it up there too.
    hud.SetHUDMode(0, true);
    hud.EnableGoalButton(true, Motion::Instant);
    EXPECT_TRUE(InUse("ButtonGoal")) << "whatever the mode";
    hud.EnableGoalButton(false, Motion::Instant);
    EXPECT_FALSE(InUse("ButtonGoal"));
    EXPECT_FALSE(hud.IsGoalButtonEnabled());
}

TEST_F(HUDManagerTest, HideAllKeepsTheModeUntilTheDefaultHudComesBack) {
    HUDManager& hud = *HUDManager::Instance;
    hud.SetHUDMode(HUDManager::ModeShowAll, true);
    hud.HideAll(true);
    // The row equals that of mode 0, with the three low-stock switches set to hidden, while the
    // stored mode remains 99.
    EXPECT_EQ(Shown(), "000000111000");
    EXPECT_EQ(hud.HUDMode(), HUDManager::ModeShowAll);
    hud.SetHUDMode(HUDManager::ModeShowAll, true);
    EXPECT_EQ(Shown(), "011111000111") << "a mode still shows its row";
    EXPECT_FALSE(hud.HudShowingAll()) << "but the hidden flag stays";
    // HudShowingAll needs both the mode 99 and a cleared hidden flag. The mode was never lost, so
    // clearing the flag here is enough to make it true again.
    hud.ShowDefaultHud();
    EXPECT_TRUE(hud.HudShowingAll());
}

TEST_F(HUDManagerTest, MoneyCountersClampAndCountTowardTheirTotals) {
    HUDManager& hud = *HUDManager::Instance;
    const platform::Text& coins = *hud.m_hudCoinsText;
    // Coins are held between 0 and 999,999, so two million shows as the upper limit and -5 as
    // zero.
    hud.SetCoins(2000000, true);
    EXPECT_EQ(coins.GetText(), "999,999");
    hud.SetCoins(-5, true);
    EXPECT_EQ(coins.GetText(), "0");
    // Starting from an exact zero fixes the distance of the count that follows.
    hud.SetGems(0, true);
    hud.SetGems(1000, false);
    // A count over 1,000 takes 26 frames, as the HUDNumber tests measure. After 25 it must still
    // be under way, and after 27 it must be done.
    m_scenario.RunFrames(25);
    EXPECT_NE(hud.m_hudGemsText->GetText(), "1,000");
    m_scenario.RunFrames(2);
    EXPECT_EQ(hud.m_hudGemsText->GetText(), "1,000");
}

TEST_F(HUDManagerTest, TheHappinessTextFollowsTheRoundedPercentage) {
    // Gives the happiness value a few frames to reach the text and the meter before they are read.
    m_scenario.RunFrames(3);
    const HUDManager& hud = *HUDManager::Instance;
    EXPECT_EQ(hud.m_hudHappinessText->GetText(), std::to_string(hud.OverallHappinessPercent()) + "%");
    // The meter's fill is 132 wide when full.
    const auto* fill = hud.m_happinessAlert->m_fill->GetComponent<platform::RectTransform>();
    // Text and meter must agree on the same rounded percentage: at 75 percent the fill would be
    // 132 * 0.75 = 99 wide.
    EXPECT_FLOAT_EQ(fill->SizeDelta().x, 132.0f * static_cast<float>(hud.OverallHappinessPercent()) / 100.0f);
}

TEST_F(HUDManagerTest, TheFlyInFindsEveryTarget) {
    const HUDManager& hud = *HUDManager::Instance;
    EXPECT_NE(hud.CoinsTarget(), nullptr);
    EXPECT_NE(hud.GemsTarget(), nullptr);
    EXPECT_NE(hud.ResourceTarget(ResourceType::Power), nullptr);
    EXPECT_NE(hud.ResourceTarget(ResourceType::Food), nullptr);
    EXPECT_NE(hud.ResourceTarget(ResourceType::Roads), nullptr);
    // Attractions have no resource target. Their rewards are looked up through GetRewardTarget,
    // which the next-citizen tests check.
    EXPECT_EQ(hud.ResourceTarget(ResourceType::Attraction), nullptr);
    EXPECT_NE(hud.TrucksTarget(), nullptr);
    EXPECT_NE(hud.ShopButtonTarget(), nullptr);
}

} // namespace
