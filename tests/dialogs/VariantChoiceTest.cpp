/*
 * Drives the building dialog's page for choosing a look, from preview to accepting, cancelling or
 * closing. Each test places a building, reaches the page through OpenVariantPage or the dialog's
 * own handlers, and then compares the dialog, the building's look, the coins and the message box.
 * A pick is only a preview; the ending decides whether it is paid for and kept. Page switches take
 * several frames, so the tests wait until the dialog is no longer busy before they check the
 * outcome.
 */
#include "dialogs/DialogBuildingStatus.h"
#include "dialogs/UIVariantButton.h"
#include "hud/UIMessage.h"
#include "platform/scene/GameObject.h"
#include "progression/GoalManager.h"
#include "tests/dialogs/BuildingStatusFixture.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Mode = DialogBuildingStatus::Mode;
using status_test::BuildingStatusFixture;

enum class Finish { Accept, Cancel, Close };

// One way through the page: the start conditions and the ending, then the state expected once the
// dialog has settled.
struct VariantCase {
    const char* Title;
    bool FirstLand;
    bool Tutorial;
    int Coins;
    Finish Ending;
    // Expected afterwards.
    bool Open;
    // Compared only when Open is true; rows that end with a closed dialog don't use it.
    Mode PageMode;
    int Default;
    int CoinsAfter;
    // Compared only if it has a first character; otherwise the message box must not be in use.
    const char* Message;
};

// A cottage: two looks, the second costing 40 coins on level 1.
class VariantChoiceTest : public BuildingStatusFixture, public testing::WithParamInterface<VariantCase> {
protected:
    // The base SetUp runs first, since Place needs its city. The asserts pin the two figures the
    // cases are built on, two looks and a price of 40; if the game data changes, they fail here
    // and not in a puzzling coin count later.
    void SetUp() override {
        BuildingStatusFixture::SetUp();
        m_building = Place(EntityType::House1);
        ASSERT_NE(m_building, nullptr);
        ASSERT_EQ(m_building->m_buildingData->m_numberOfVariants, 2);
        ASSERT_EQ(m_building->m_buildingLevel->GetVariant(1)->m_cost, 40);
    }

    // A first landing opens straight on the looks. An ordinary opening starts on the info page and
    // has to press its button and wait for the switch. A failed ASSERT leaves only this helper, so
    // callers check for themselves that the page is showing.
    void OpenVariantPage(bool firstLand) {
        if (firstLand) {
            OpenFirstLand(m_building);
            return;
        }
        Open(m_building);
        m_scenario.RunFrameCalling([] { Dialog().VariantButtonPressed(); });
        EXPECT_TRUE(Dialog().IsBusy()) << "the page switch plays";
        ASSERT_TRUE(m_scenario.RunUntil([] { return !Dialog().IsBusy(); }, 120));
    }

    // Looks the button up anew on each call, because Variants() is emptied when the page goes. The
    // index must be below its size; nothing here checks it.
    static UIVariantButton& Button(int index) {
        return *Dialog().Variants()[static_cast<size_t>(index)].Get();
    }

    void Pick(int index) {
        m_scenario.RunFrameCalling([index] { Button(index).OnSelect(); });
    }

    // Waits at most 120 frames. The result is not checked, so a dialog that stays busy shows up in
    // the expectations that follow.
    void Settle() {
        m_scenario.RunUntil([] { return !Dialog().IsBusy(); }, 120);
    }

    Building* m_building = nullptr;
};

TEST_P(VariantChoiceTest, PreviewThenAcceptCancelOrClose) {
    const VariantCase& c = GetParam();
    // The goals and the coins are set before the page opens, so that its buttons are built from
    // them.
    if (c.Tutorial) {
        GoalManager::Instance->ResetForNewGame();
    }
    Currency::Instance->SetCoins(c.Coins, true);
    OpenVariantPage(c.FirstLand);
    ASSERT_TRUE(Dialog().IsVariantSelectShowing());
    ASSERT_EQ(Dialog().Variants().size(), 2u);
    EXPECT_TRUE(Button(0).IsSelected());
    EXPECT_EQ(Dialog().m_acceptVariantButton->ActiveSelf(), c.FirstLand)
        << "accept from the start only when free";
    EXPECT_EQ(Dialog().m_cancelVariantButton->ActiveSelf(), !c.FirstLand) << "no cancel on a first landing";
    const bool priceShown = !c.FirstLand && !c.Tutorial;
    ASSERT_EQ(Button(1).m_costObject.Get() != nullptr, !c.FirstLand)
        << "the template with or without a price";
    // On a first landing the buttons have no cost object, so reading it there would go through a
    // null pointer.
    if (!c.FirstLand) {
        EXPECT_EQ(Button(1).m_costObject->ActiveSelf(), priceShown);
        EXPECT_FALSE(Button(0).m_costObject->ActiveSelf()) << "the current look shows no price";
        // In the tutorial the price is 0 as well as hidden, which is why that case can accept with
        // no coins.
        EXPECT_EQ(Button(1).m_cost, c.Tutorial ? 0 : 40);
    }

    // This only changes the preview. The Cancelled case shows that DefaultVariant stays 0 until
    // the look is accepted.
    Pick(1);
    EXPECT_TRUE(Button(1).IsSelected());
    EXPECT_FALSE(Button(0).IsSelected());
    EXPECT_EQ(Dialog().PreviewedVariant(), 1);
    EXPECT_TRUE(Dialog().m_acceptVariantButton->ActiveSelf());

    switch (c.Ending) {
    case Finish::Accept:
        m_scenario.RunFrameCalling([] { Dialog().AcceptVaraintPressed(); });
        break;
    case Finish::Cancel:
        m_scenario.RunFrameCalling([] { Dialog().CancelVariantPressed(); });
        break;
    case Finish::Close:
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        break;
    }
    // Example: 40 coins pay the price of 40, leaving 0 and the info page with look 1. With 39 the
    // accept is refused: the page stays on the looks, the 39 coins remain and the message appears.
    Settle();
    EXPECT_EQ(IsOpen(), c.Open);
    if (c.Open) {
        EXPECT_EQ(Dialog().GetMode(), c.PageMode);
    }
    EXPECT_EQ(Dialog().DefaultVariant(), c.Default);
    EXPECT_EQ(Currency::Instance->Coins(), c.CoinsAfter);
    EXPECT_EQ(UIMessage::Instance->IsInUse(), c.Message[0] != '\0');
    if (c.Message[0] != '\0') {
        EXPECT_EQ(UIMessage::Instance->Message(), c.Message);
        EXPECT_EQ(UIMessage::Instance->Title(), "Oops");
        EXPECT_NE(UIMessage::Instance->IconSprite(), nullptr) << "the coin icon";
    }
    // First landings are left out because closing one keeps the previewed look, while leaving a
    // paid page undoes it.
    if (!c.FirstLand && c.Ending != Finish::Accept) {
        EXPECT_EQ(m_building->m_variant, 0) << "the previous look is back";
    }
    if (!c.Open) {
        EXPECT_TRUE(Dialog().Variants().empty()) << "the buttons go with the page";
        EXPECT_FALSE(m_building->Selected());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Status, VariantChoiceTest,
    testing::Values(
        VariantCase{"PaidWithExactlyThePrice", false, false, 40, Finish::Accept, true, Mode::Info, 1, 0, ""},
        VariantCase{"OneCoinShort", false, false, 39, Finish::Accept, true, Mode::Variants, 0, 39,
                    "Not enough coins"},
        VariantCase{"Cancelled", false, false, 500, Finish::Cancel, true, Mode::Info, 0, 500, ""},
        VariantCase{"ClosedByTheBackground", false, false, 500, Finish::Close, false, Mode::Info, 0, 500, ""},
        VariantCase{"FirstLandingAccepted", true, false, 0, Finish::Accept, false, Mode::Variants, 1, 0, ""},
        VariantCase{"FirstLandingClosed", true, false, 0, Finish::Close, false, Mode::Variants, 0, 0, ""},
        VariantCase{"TutorialLooksAreFree", false, true, 0, Finish::Accept, true, Mode::Info, 1, 0, ""}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(VariantChoiceTest, ChoosingTheCurrentLookAgainHidesAcceptAndTheInfoPageOffersLooks) {
    Open(m_building);
    EXPECT_TRUE(Dialog().m_variantOption->ActiveSelf()) << "two looks: the info page offers them";
    m_scenario.RunFrameCalling([] { Dialog().VariantButtonPressed(); });
    // Sent while the switch to the looks is still playing. It must be dropped and not carried out
    // later, as the picks below need the page to stay.
    m_scenario.RunFrameCalling([] { Dialog().CancelVariantPressed(); });
    EXPECT_TRUE(Dialog().IsVariantSelectShowing()) << "busy: the cancel is ignored";
    Settle();
    Pick(1);
    EXPECT_TRUE(Dialog().m_acceptVariantButton->ActiveSelf());
    // Going back to the look the building already has leaves nothing to accept, so the button
    // hides again.
    Pick(0);
    EXPECT_FALSE(Dialog().m_acceptVariantButton->ActiveSelf());
    m_scenario.RunFrameCalling([] { Dialog().CancelVariantPressed(); });
    Settle();
    EXPECT_EQ(Dialog().GetMode(), Mode::Info);
    EXPECT_TRUE(Dialog().Variants().empty());
    EXPECT_EQ(TextOf(Dialog().m_textTitle), m_building->m_buildingData->m_title + " Level 1");
}

TEST_F(VariantChoiceTest, OpeningOnASecondBuildingClosesTheFirstWithItsClosingSteps) {
    struct Case {
        const char* Name;
        bool FirstLand;
        // The look the first building keeps: a first landing keeps its preview, a paid page undoes it.
        int FirstKeeps;
    };
    const Case cases[] = {{"first landing", true, 1}, {"ordinary opening", false, 0}};
    Building* second = Place(EntityType::House2);
    ASSERT_NE(second, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first round leaves look 1 on the building. Starting again from 0 lets the second
        // round show that its preview was undone.
        m_building->ChangeVariant(0);
        OpenVariantPage(c.FirstLand);
        Pick(1);
        ASSERT_TRUE(m_building->Selected());
        // The first dialog is not closed beforehand; opening on another building has to do its
        // closing steps.
        Open(second);
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(Dialog().GetBuilding(), second);
        EXPECT_TRUE(second->Selected());
        EXPECT_FALSE(m_building->Selected()) << "the first building is let go";
        EXPECT_EQ(m_building->m_variant, c.FirstKeeps);
        // In the first round this shows that the flag does not carry over to the second building.
        EXPECT_FALSE(Dialog().IsFirstLand());
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        m_scenario.RunFrames(30);
        EXPECT_FALSE(second->Selected());
    }
}

TEST_F(BuildingStatusFixture, ABuildingWithOneLookOffersNoneAndBuildsNoButtons) {
    Building* building = Place(EntityType::WorkplacePower1);
    ASSERT_NE(building, nullptr);
    ASSERT_EQ(building->m_buildingData->m_numberOfVariants, 1);
    Open(building);
    EXPECT_FALSE(Dialog().m_variantOption->ActiveSelf());
    // The option is hidden, so the handler is called directly: the page still opens, but without
    // buttons.
    m_scenario.RunFrameCalling([] { Dialog().VariantButtonPressed(); });
    m_scenario.RunUntil([] { return !Dialog().IsBusy(); }, 120);
    EXPECT_TRUE(Dialog().IsVariantSelectShowing());
    EXPECT_TRUE(Dialog().Variants().empty());
}

} // namespace
