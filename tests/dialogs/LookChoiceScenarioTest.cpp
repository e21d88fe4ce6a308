/*
 * Plays the choice of a building's look from start to end: a cottage is taken from the shop,
 * placed, given a look in the status dialog, and then checked in memory, on screen and in the save
 * file. Both tests begin with DropCottage, which ends with the dialog opening, and go on with taps
 * that each wait for the dialog to finish its page change. The first test takes the free choice
 * offered on landing; the second declines it and buys a look later.
 */
#include "buildings/Building.h"
#include "buildings/BuildingPlacement.h"
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIShop.h"
#include "dialogs/UIVariantButton.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDPlacementMode.h"
#include "hud/UIController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "progression/Currency.h"
#include "support/MenuScenario.h"
#include "support/PlaceHouse.h"
#include "support/SaveFiles.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// The look choice driven as a player drives it: taps on the dialog's own buttons through the touch input,
// then the slot on disk and the model on screen are read back.
class LookChoiceScenarioTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scenario.EnterCityAfterTutorial()); }

    static DialogBuildingStatus& Dialog() { return *DialogBuildingStatus::Instance; }
    static bool DialogOpen() { return UIController::Instance->IsTopDialog("DialogBuildingStatus"); }
    // The dialog is busy while it changes pages, so being open is not enough for a tap to count.
    static bool PageSettled() { return DialogOpen() && !Dialog().IsBusy(); }

    // A cottage from the shop, dropped on a free tile near the view through the placement tool.
    Building* DropCottage() {
        // Fatal checks inside the callback leave only the callback, so a failed purchase comes
        // back as null and the tests check the result again.
        platform::Ref<Building> cottage;
        m_scenario.RunFrameCalling([&] {
            cottage = scenario::TakeHouseFromShop(200);
            ASSERT_NE(cottage.Get(), nullptr);
            ASSERT_TRUE(cottage->MoveToVacant());
        });
        // Lets go of the building, as lifting the finger would; the confirm button tapped below
        // belongs to the placement that follows.
        m_scenario.RunFrameCalling([] { BuildingPlacement::Instance->TouchOff(nullptr, false); });
        m_scenario.RunFrames(30);
        TapOn(*HUDPlacementMode::Instance->m_confirmObject);
        // The result is not looked at, since both tests wait for the settled page themselves and
        // assert it.
        m_scenario.RunUntil([] { return DialogOpen(); }, 120);
        return cottage.Get();
    }

    // An inactive button has no place to tap, so that is checked first. Afterwards the wait ends
    // either when the dialog has closed or when it is ready again, because a tap may do one or the
    // other.
    void TapOn(const platform::GameObject& object) {
        ASSERT_TRUE(object.ActiveInHierarchy()) << object.GetName();
        m_scenario.Script().Tap(MenuScenario::ScreenCentre(*object.GetTransform()));
        m_scenario.RunFrames(4);
        m_scenario.RunUntil([] { return !DialogOpen() || !Dialog().IsBusy(); }, 120);
    }

    void TapLook(int index) {
        // The index counts from 0 and must be below the number of looks, so TapLook(1) needs at
        // least two.
        ASSERT_GT(Dialog().Variants().size(), static_cast<size_t>(index));
        TapOn(*Dialog().Variants()[static_cast<size_t>(index)]->GetGameObject());
    }

    // The saved record of the building, as text, after the saves of the last frames reached the disk.
    std::string SavedRecord(const Building& building) {
        m_scenario.RunFrames(2);
        const std::string text = test_support::ReadBytes(m_scenario.SlotFile(GameSlot::User1));
        // The comma closes the number, so id 12 does not match the record of id 123.
        const std::string id = "\"SpawnId\": " + std::to_string(building.m_spawnId) + ",";
        const size_t start = text.find(id);
        if (start == std::string::npos) {
            return {};
        }
        // Cuts from the id to the next closing brace, so a field is found only if it is written
        // after the id and before that brace. A missing building gives an empty string, in which
        // no field is found.
        return text.substr(start, text.find('}', start) - start);
    }

    static std::string ModelName(const Building& building) {
        const platform::GameObject* root = building.Model().RootObject();
        return root != nullptr ? root->GetName() : std::string();
    }

    MenuScenario m_scenario;
};

TEST_F(LookChoiceScenarioTest, TheFirstLandingsLookIsTakenFromItsFirstTapAndSaved) {
    Building* cottage = DropCottage();
    ASSERT_NE(cottage, nullptr);
    ASSERT_TRUE(cottage->Landed());
    ASSERT_TRUE(m_scenario.RunUntil([] { return PageSettled() && Dialog().IsVariantSelectShowing(); }, 120));
    m_scenario.RunFrames(30);
    ASSERT_TRUE(Dialog().IsFirstLand());
    // Taken before the first tap, since a preview already swaps the model.
    const std::string firstLook = ModelName(*cottage);

    TapLook(1);
    EXPECT_EQ(cottage->m_variant, 1) << "the first tap previews the second look";
    EXPECT_NE(ModelName(*cottage), firstLook);
    TapOn(*Dialog().m_acceptVariantButton);
    // On the first landing, accepting closes the dialog; after a later purchase it goes back to
    // the status page instead.
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(cottage->m_variant, 1);
    EXPECT_NE(SavedRecord(*cottage).find("\"Variant\": 1,"), std::string::npos) << SavedRecord(*cottage);
}

TEST_F(LookChoiceScenarioTest, ALookBoughtFromTheStatusDialogIsShownPaidAndSaved) {
    Building* cottage = DropCottage();
    ASSERT_NE(cottage, nullptr);
    ASSERT_TRUE(m_scenario.RunUntil([] { return PageSettled(); }, 120));
    // Accepts without choosing, which keeps look 0 and gives the purchase below a known start.
    TapOn(*Dialog().m_acceptVariantButton);
    ASSERT_FALSE(DialogOpen());
    ASSERT_EQ(cottage->m_variant, 0);
    // The first house brings the advisor's power tip, whose bubble would take the taps meant for the dialog.
    HUDAssistant::Instance->ClearAll();
    const std::string firstLook = ModelName(*cottage);
    // A fixed balance makes the price visible: 100 less the 60 left at the end is 40 for the look.
    Currency::Instance->SetCoins(100, true);

    m_scenario.RunFrameCalling([cottage] { DialogBuildingStatus::Instance->Show(cottage); });
    ASSERT_TRUE(m_scenario.RunUntil([] { return PageSettled(); }, 120));
    TapOn(*Dialog().m_variantOption);
    ASSERT_TRUE(Dialog().IsVariantSelectShowing());
    TapLook(1);
    EXPECT_EQ(cottage->m_variant, 1);
    TapOn(*Dialog().m_acceptVariantButton);
    EXPECT_FALSE(Dialog().IsVariantSelectShowing()) << "back on the status page";
    EXPECT_EQ(Currency::Instance->Coins(), 60);

    // A tap away from the dialog closes it, and the checks after it show that closing does not
    // undo the purchase.
    m_scenario.Script().Tap(MenuScenario::Corner());
    m_scenario.RunFrames(30);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(cottage->m_variant, 1) << "closing keeps the bought look";
    EXPECT_NE(ModelName(*cottage), firstLook);
    EXPECT_NE(SavedRecord(*cottage).find("\"Variant\": 1,"), std::string::npos) << SavedRecord(*cottage);
}

} // namespace
