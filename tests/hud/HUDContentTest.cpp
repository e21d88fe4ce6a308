/*
 * Checks the city HUD as a player meets it: corner buttons open their tools, counters show the
 * wallet and stocks, and texts and bars fit without covering each other. Pieces are found by their
 * scene paths, so renaming or moving an object in the HUD breaks these tests. Most tests change a
 * singleton such as Currency or Resource, run enough frames for the HUD to catch up, and then read
 * the text on screen. The layout tests compare screen rectangles instead.
 */
#include "buildings/Resource.h"
#include "dialogs/UIShop.h"
#include "hud/HUDManager.h"
#include "hud/HUDResourceBars.h"
#include "hud/TickerText.h"
#include "hud/UICoins.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "map/RoadPlacement.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiConversions.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"
#include "support/PlayerTaps.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The path in the
// message tells which button was not found.
platform::Button& ButtonAt(const std::string& path) {
    platform::GameObject* object = platform::GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<platform::Button>();
}

std::string TextAt(const std::string& path) {
    return platform::GameObject::Find(path)->GetComponent<platform::Text>()->GetText();
}

// A city past its tutorial, with the whole HUD up.
class HUDContentTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scenario.EnterCityAfterTutorial()); }

    MenuScenario m_scenario;
};

TEST_F(HUDContentTest, TheShopAndRoadButtonsOpenTheShopAndTheRoadTool) {
    // Raises the click event directly, so this covers what the button is wired to and not whether
    // a touch can reach it.
    ButtonAt("ButtonShop/Shop").OnClick().Raise();
    m_scenario.RunFrames(2);
    EXPECT_TRUE(UIShop::Instance->IsInUse());
    UIShop::Instance->OnCloseButton();
    // Lets the shop finish closing before the road button is used, so the two tools do not
    // overlap.
    m_scenario.RunFrames(30);

    ButtonAt("ButtonShop/Road").OnClick().Raise();
    m_scenario.RunFrames(2);
    EXPECT_TRUE(RoadPlacement::Instance->IsOpen());
    EXPECT_FALSE(HUDManager::Instance->HudShowingAll()) << "the road tool's HUD hides the city HUD";
}

// The options button sits beside the settings button, clear of the counters and the other corner buttons
// at both screen shapes, and a tap on it opens the options dialog.
TEST_F(HUDContentTest, TheOptionsButtonBesideTheSettingsButtonOpensTheOptions) {
    // Landscape and portrait lay the HUD out differently, so every check is repeated for both; the
    // width alone tells them apart in a failure trace.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(width);
        platform::Screen::SetResolution(width, height);
        // Gives the layout a few frames to settle, since the rectangles read below depend on the
        // new size.
        m_scenario.RunFrames(5);
        const platform::GameObject* options = platform::GameObject::Find("HUDButtons/Options");
        ASSERT_NE(options, nullptr);
        ASSERT_TRUE(options->ActiveInHierarchy());
        const platform::Rect button =
            platform::UiConversions::ScreenRect(*options->GetComponent<platform::RectTransform>());
        // Tests the centre of the button, so an edge reaching past the screen would not fail here.
        EXPECT_TRUE(platform::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height))
                        .Contains(button.Center()));
        // Rectangles are compared in screen space because the pieces sit under different parents,
        // where local positions could not be compared.
        for (const char* other : {"HUDButtons/Settings", "HUDButtons/HUDQualitySetting", "Coins", "Gems",
                                  "VehicleCount", "Happiness", "HUDDeliveries"}) {
            const platform::GameObject* piece = platform::GameObject::Find(other);
            ASSERT_NE(piece, nullptr) << other;
            EXPECT_FALSE(button.Overlaps(
                platform::UiConversions::ScreenRect(*piece->GetComponent<platform::RectTransform>())))
                << other;
        }

        ASSERT_TRUE(scenario::TapUi(m_scenario, options->GetComponent<platform::Button>()));
        m_scenario.RunFrames(5);
        UIMenu* dialog = UIController::Instance->GetMenu("DialogOptions");
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsInUse());
        // The dialog must be closed before the next screen shape, where the same button is tapped
        // again.
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        m_scenario.RunFrames(30);
        EXPECT_FALSE(dialog->IsInUse());
    }
    // The resolution is static state that outlasts the loop, so it is set back to landscape at the
    // end.
    platform::Screen::SetResolution(1280, 720);
    m_scenario.RunFrames(5);
}

TEST_F(HUDContentTest, TheCountersFollowTheWalletAndTheStocks) {
    Currency::Instance->SetCoins(4321, false);
    Currency::Instance->SetGems(12, false);
    // The first three numbers are amounts and the last three capacities, which is why power reads
    // 5 / 20 and food 0 / 10.
    Resource::Instance->Init(5, 0, 0, 20, 10, 10);
    // The counters are read after 40 frames, which leaves them time to reach the new values.
    m_scenario.RunFrames(40);
    // Four digits are used so that the thousands separator is checked too.
    EXPECT_EQ(TextAt("Coins/Text"), "4,321");
    EXPECT_EQ(TextAt("Gems/Text"), "12");
    EXPECT_EQ(TextAt("LevelPower/BarBack/Text"), "5 / 20");
    EXPECT_EQ(TextAt("LevelFood/BarBack/Text"), "0 / 10");
}

TEST_F(HUDContentTest, TheEconomyDrivesTheBarsAndTheFlyInLandsOnTheirIcons) {
    // Both pointers must name the same object: the economy reports through the port, while the HUD
    // reads its bars directly.
    ASSERT_EQ(ResourceHudPort::Instance, HUDResourceBars::Instance);
    for (ResourceType type : HUDResourceBars::kTypes) {
        EXPECT_NE(HUDManager::Instance->ResourceTarget(type), nullptr);
        // Resources flying in must head for the icon that the port gives out, or they would land
        // beside their bar.
        EXPECT_EQ(HUDManager::Instance->ResourceTarget(type), ResourceHudPort::Instance->IconTransform(type));
    }
    Resource::Instance->Init(8, 0, 0, 20, 10, 10);
    m_scenario.RunFrames(40);
    // 8 - 3 = 5, which the bar shows a second later. The warning starts within the call itself and
    // has ended by the time that second is over.
    Resource::Instance->Remove(ResourceType::Power, 3, platform::Vector3::Zero());
    EXPECT_TRUE(HUDResourceBars::Instance->IsWarningPlaying(ResourceType::Power));
    m_scenario.RunFrames(60);
    EXPECT_EQ(TextAt("LevelPower/BarBack/Text"), "5 / 20");
    EXPECT_FALSE(HUDResourceBars::Instance->IsWarningPlaying(ResourceType::Power));
}

// The bank's ticker never shows a phrase only in part: each fits its window whole. A bar's status line covers
// no other bar, and a bar's number carries its outline.
TEST_F(HUDContentTest, TickerPhrasesFitTheirWindowAndTheBarsLinesStayOffTheOtherBars) {
    const UICoins& coins = *platform::GameObject::Find("Coins")->GetComponent<UICoins>();
    const TickerText& ticker = *coins.m_tickerText.Get();
    platform::Text& line = *ticker.m_text.Get();
    // The mask's width is the visible part of the ticker, so it is the limit for a phrase.
    const float window = ticker.m_mask->Width();
    ASSERT_FALSE(coins.m_moneyPhrases.empty());
    // The loop below writes each phrase into the live text to measure it, so the shown one is kept
    // and put back afterwards.
    const std::string shown = line.GetText();
    for (const std::string& phrase : coins.m_moneyPhrases) {
        line.SetText(phrase);
        // A phrase exactly as wide as the window fails too, because the comparison is strict.
        EXPECT_LT(line.PreferredWidth(), window) << phrase;
    }
    line.SetText(shown);

    const auto& bars = HUDResourceBars::Instance->m_bars;
    for (const HUDResourceBars::Bar& bar : bars) {
        ASSERT_TRUE(bar.m_status);
        const platform::Rect status = platform::UiConversions::ScreenRect(bar.m_status->Rect());
        // Every bar is compared with every panel, its own included, so a status line must also
        // stay clear of the bar it belongs to.
        for (const HUDResourceBars::Bar& other : bars) {
            const platform::Rect panel =
                platform::UiConversions::ScreenRect(*other.m_root->GetComponent<platform::RectTransform>());
            EXPECT_FALSE(status.Overlaps(panel))
                << bar.m_root->GetName() << "'s status line over " << other.m_root->GetName();
        }
    }
    Resource::Instance->Init(8, 0, 0, 20, 10, 10);
    m_scenario.RunFrames(60);
    // The outline is a separate text object and has to be updated along with the number, or the
    // old digits would show behind the new ones.
    EXPECT_EQ(TextAt("LevelPower/BarBack/TextOutline"), TextAt("LevelPower/BarBack/Text"));
}

} // namespace
