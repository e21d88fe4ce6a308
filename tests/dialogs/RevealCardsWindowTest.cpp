/*
 * Follows one prepared delivery from the arriving truck to the final choice and checks a picture
 * at each stage, in landscape and portrait. The delivery goes into the database before the dialog
 * is shown, and from there each stage builds on the one before: waits bring in the truck and the
 * first card, taps bring the later ones. Check serves the stages with a single card; the choice
 * has two, so the test takes and measures that picture itself.
 */
#include "dialogs/DialogRevealCards.h"
#include "dialogs/UICard.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Text.h"
#include "progression/DeliveryConfig.h"
#include "progression/DeliveryDatabase.h"
#include "support/DialogWindowSuite.h"
#include "support/MenuScenario.h"
#include "support/RevealTaps.h"
#include "support/window/DialogChecks.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/XvfbSuite.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;

class RevealCardsWindowTest : public DialogWindowSuite {
protected:
    // The panel lies in the window and its texts are drawn; the card, when shown, lies inside the window.
    void Check(const std::string& name, const std::vector<const platform::Text*>& texts) {
        const DialogRevealCards& reveal = *DialogRevealCards::Instance;
        std::string path;
        CheckDialog("reveal-" + name, reveal, texts, &path);
        const UICard& card = *reveal.m_UICard;
        // Without a picture there is nothing to load, and a hidden card has no place to check, as
        // while the truck is still arriving.
        if (!path.empty() && card.GetGameObject()->ActiveInHierarchy()) {
            EXPECT_TRUE(platform::testing::Inside(PngImage::Load(path), ScreenRect(card))) << name;
        }
    }
};

TEST_P(RevealCardsWindowTest, TheTruckDrivesInAndDealsABuildingACurrencyAndAChoice) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    Delivered delivery;
    // The items are dealt in this order, so each gives one stage: two houses, 80 coins and a last
    // building.
    delivery.Items = {{EntityType::House1, 2}, {EntityType::CurrencyCoins, 80}, {EntityType::Recreation1, 1}};
    // An alternate for the last item turns it into a choice, here between Recreation1 and four
    // gems.
    delivery.LastItemAlternates = {{EntityType::CurrencyGems, 4}};
    // This entry belongs to the tutorial truck type passed to Show, so it must be filled in first.
    DeliveryDatabase::Instance->m_tutorialDelivery1 = delivery;
    scenario.RunFrameCalling([] { DialogRevealCards::Show(EntityType::DeliveryTruckTutorial1, nullptr); });
    DialogRevealCards& reveal = *DialogRevealCards::Instance;
    scenario.RunFrames(20);
    Check("arriving", {reveal.m_headingText.Get()});

    // Waiting on the state rather than a fixed frame count keeps the stages right if the drive
    // changes length; 300 frames are the limit.
    ASSERT_TRUE(scenario.RunUntil([&reveal] { return reveal.TruckFinishedIn(); }, 300));
    scenario.RunFrames(30);
    Check("flying", {reveal.m_headingText.Get()});
    ASSERT_TRUE(scenario.RunUntil([&reveal] { return !reveal.IsCardFlying(); }, 300));
    scenario.RunFrames(20);
    Check("building",
          {reveal.m_headingText.Get(), reveal.m_totalCardsText.Get(), reveal.m_UICard->Count.Get()});

    // Two taps lead from the building to the coins; a single one then leads on to the choice.
    scenario::TapReveal(scenario);
    scenario::TapReveal(scenario);
    scenario.RunFrames(20);
    Check("currency", {reveal.m_headingText.Get(), reveal.m_UICard->Count.Get()});

    scenario::TapReveal(scenario);
    scenario.RunFrames(20);
    ASSERT_TRUE(reveal.IsChoiceOpen());
    // Drawing is switched on for two frames only, so the screenshot holds the choice as it stands
    // now.
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("reveal-choice-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    for (const UICard* card : {reveal.m_cardLeft.Get(), reveal.m_cardRight.Get()}) {
        EXPECT_TRUE(platform::testing::Inside(image, ScreenRect(*card)));
        // An empty card would have next to no dark pixels; more than 30 within the tolerance show
        // that its text was drawn.
        EXPECT_GT(CountNear(image, ScreenRect(*card), platform::testing::WindowInk::DarkText, 0.15f), 30);
    }
    StopDrawing(*desktop);
    // Taking the rest shows that the open choice can still be answered and the delivery brought to
    // its end.
    ASSERT_TRUE(scenario::TakeWholeDelivery(scenario, 1));
}

INSTANTIATE_TEST_SUITE_P(Windows, RevealCardsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
