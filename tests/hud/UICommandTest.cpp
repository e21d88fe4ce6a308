/*
 * Tests the command bar shown for a building, from its static visibility flag to the layout,
 * motion and price colour of its buttons. The fixture boots a real scene, enters a slot and keeps
 * the bar; SpawnHouse then supplies a building that is selected but not yet confirmed. Tests
 * confirm the placement themselves where they need a landed house, because that decides which
 * buttons appear. Frames have to be run between a show and the check of the final button
 * positions, since the buttons move there over time.
 */
#include "hud/UICommand.h"

#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "content/hud/CommandBarContent.h"
#include "dialogs/UIShop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;
using platform::Vector3;

constexpr Vector2i kHouseTile{64, 81};

// No scenario is booted here, so there is no bar instance. Hide is tried with the flag both down
// and up, and Show must leave the flag down when it has no bar to work on.
TEST(UICommandStaticTest, HideTouchesOnlyTheFlagAndWorksWithoutABar) {
    ASSERT_EQ(UICommand::Instance, nullptr);
    UICommand::Visible = false;
    UICommand::Hide();
    EXPECT_FALSE(UICommand::Visible);
    UICommand::Visible = true;
    UICommand::Hide();
    EXPECT_FALSE(UICommand::Visible);
    UICommand::Show(nullptr);
    EXPECT_FALSE(UICommand::Visible) << "no bar to show";
}

class UICommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scenario.Boot());
        ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
        bar = UICommand::Instance;
        ASSERT_NE(bar, nullptr);
    }

    // Adds a card and 100 coins before spawning, so the result doesn't depend on what the slot
    // holds. The house comes back moved to its tile but still being edited; callers run
    // ConfirmPlacement when they want it to land.
    Building* SpawnHouse() {
        Building* house = nullptr;
        scenario.RunFrameCalling([&] {
            UIShop::Instance->AddCards(EntityType::House1, 1);
            Currency::Instance->SetCoins(Currency::Instance->Coins() + 100, true);
            BuildingPlacement::Instance->SpawnBuildingFromShop(EntityType::House1, false);
            house = BuildingPlacement::Instance->SelectedBuildingForEdit();
            house->Move(kHouseTile);
        });
        return house;
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const CommandButton& button : bar->Buttons) {
            titles.push_back(button.Title->GetText());
        }
        return titles;
    }

    MenuScenario scenario;
    UICommand* bar = nullptr;
};

TEST_F(UICommandTest, DroppingABuildingFindsTheBarHiddenAndLeavesItSo) {
    EXPECT_FALSE(UICommand::Visible);
    Building* house = SpawnHouse();
    ASSERT_NE(house, nullptr);
    scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
    scenario.RunFrames(10);
    EXPECT_FALSE(UICommand::Visible);
    EXPECT_TRUE(bar->Buttons.empty());
    EXPECT_EQ(bar->Info->GetText(), "");
}

TEST_F(UICommandTest, ShowLaysOutItsButtonsFromTheTemplateAndTweensThemUp) {
    Building* house = SpawnHouse();
    ASSERT_NE(house, nullptr);
    struct Case {
        const char* Name;
        bool Landed;
        std::vector<std::string> Titles;
        std::vector<float> Xs;
    };
    // Order matters: both cases use the same house, and the second one lands it. The expected
    // positions are 120 apart and centred on zero, so two buttons stand at -60 and 60, and three
    // at -120, 0 and 120.
    const std::vector<Case> cases = {
        {"new from the shop", false, {"Ok", "Delete"}, {-60.0f, 60.0f}},
        {"landed before", true, {"Ok", "Cancel", "Delete"}, {-120.0f, 0.0f, 120.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Landed) {
            scenario.RunFrameCalling([] { BuildingPlacement::Instance->ConfirmPlacement(); });
            scenario.RunFrames(90);
            ASSERT_TRUE(house->HasLandedBefore());
        }
        UICommand::Show(house);
        EXPECT_TRUE(UICommand::Visible);
        EXPECT_EQ(Titles(), c.Titles);
        EXPECT_EQ(bar->Info->GetText(), house->m_buildingData->m_title + "  Level 1");
        ASSERT_EQ(bar->Buttons.size(), c.Xs.size());
        for (size_t i = 0; i < c.Xs.size(); ++i) {
            // Read before any frame has run, so this is the position the tween starts from.
            const Vector3 start = bar->Buttons[i].go->GetTransform()->LocalPosition();
            EXPECT_FLOAT_EQ(start.x, c.Xs[i]);
            EXPECT_FLOAT_EQ(start.y, UICommand::kButtonStartY);
            EXPECT_FALSE(bar->Buttons[i].PriceIcon->GetGameObject()->ActiveSelf());
            EXPECT_EQ(bar->Buttons[i].Price->GetText(), "");
        }
        EXPECT_EQ(bar->Buttons.front().Icon->OverrideSprite(), bar->m_iconOk);
        // After 40 frames the tween must be over: height has gone from kButtonStartY to
        // kButtonEndY while x has stayed the same.
        scenario.RunFrames(40);
        for (size_t i = 0; i < c.Xs.size(); ++i) {
            const Vector3 end = bar->Buttons[i].go->GetTransform()->LocalPosition();
            EXPECT_NEAR(end.x, c.Xs[i], 0.01f);
            EXPECT_NEAR(end.y, UICommand::kButtonEndY, 0.01f);
        }
        UICommand::Hide();
        EXPECT_FALSE(UICommand::Visible);
    }
    // A second show replaces the buttons instead of adding to them.
    UICommand::Show(house);
    UICommand::Show(house);
    scenario.RunFrames(1);
    EXPECT_EQ(bar->Buttons.size(), 3u);
    // Child objects are counted as well as the list, because buttons left in the scene by the
    // first show would not appear in Buttons. With the landed house a leftover set would give six
    // named children instead of three.
    int named = 0;
    const platform::Transform* root = bar->GetTransform();
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        named +=
            root->GetChild(i)->GetGameObject()->GetName().starts_with(CommandBarContent::kButtonTemplate);
    }
    EXPECT_EQ(named, 3);
}

// Builds one button directly on the template, without showing the bar. At a price of 1234, a
// balance of 1000 gives red and 2000 gives white; RefreshPriceColor is called after each change of
// balance.
TEST_F(UICommandTest, APricedButtonShowsItsPriceAndTurnsRedWhenShort) {
    platform::GameObject* object =
        platform::Instantiate(CommandBarContent::kButtonTemplate, bar->GetTransform());
    Currency::Instance->SetCoins(1000, true);
    CommandButton button(object, "Upgrade", nullptr, CurrencyType::Coins, 1234);
    EXPECT_EQ(button.Title->GetText(), "Upgrade");
    EXPECT_EQ(button.Price->GetText(), "1,234");
    EXPECT_TRUE(button.PriceIcon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(button.PriceIcon->GetSprite(), Currency::GetIcon(CurrencyType::Coins));
    button.RefreshPriceColor();
    EXPECT_EQ(button.Price->GetColor(), platform::Color(1.0f, 0.0f, 0.0f, 1.0f));
    Currency::Instance->SetCoins(2000, true);
    button.RefreshPriceColor();
    EXPECT_EQ(button.Price->GetColor(), platform::Color::White());
}

} // namespace
