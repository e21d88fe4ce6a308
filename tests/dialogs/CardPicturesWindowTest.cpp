/*
 * Checks on real screenshots that pictures of models appear in the shop and in the deliveries
 * dialog. For the shop, the picture areas of the workplace cards are cut out of one screenshot and
 * compared by colour, so cards that show the same model are noticed. The shop is then closed and
 * the deliveries dialog opened, where the free truck must lie within the picture.
 */
#include "dialogs/DialogDeliveries.h"
#include "dialogs/UIShop.h"
#include "dialogs/UIShopItem.h"
#include "platform/math/Rect.h"
#include "platform/scene/GameObject.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Image.h"
#include "support/DialogWindowSuite.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "support/window/XvfbSuite.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;

// The summed colour difference of two equally sized areas of the screenshot, per pixel.
float Difference(const PngImage& image, const platform::Rect& a, const platform::Rect& b) {
    // The smaller of the two sizes is used, since areas of the same nominal size can differ by a
    // pixel once placed on the screen.
    const int width = static_cast<int>(std::min(a.width, b.width));
    const int height = static_cast<int>(std::min(a.height, b.height));
    float sum = 0.0f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const platform::Color p = image.At(static_cast<int>(a.x) + x, static_cast<int>(a.y) + y);
            const platform::Color q = image.At(static_cast<int>(b.x) + x, static_cast<int>(b.y) + y);
            sum += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b);
        }
    }
    // Areas without pixels count as equal, which avoids a division by zero and makes the check for
    // different cards fail. Otherwise the result is a mean: channels that differ by 0.02 each give
    // 0.06 per pixel.
    return width * height > 0 ? sum / static_cast<float>(width * height) : 0.0f;
}

// The window, the scenario and CheckDialog used below come from the base suite.
class CardPicturesWindowTest : public DialogWindowSuite {};

// The workplaces tab shows a coal plant, a wind farm and a farm side by side: each card its own building.
TEST_P(CardPicturesWindowTest, TheShopCardsAndTheFreeTruckShowTheirOwnModels) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    scenario.RunFrameCalling([] { UIShop::Show(ShopType::Normal, false); });
    scenario.RunFrames(20);
    // Index 1 is the workplaces tab, the same index TabItems is asked for below.
    UIShop::Instance->OnTabSelected(1);
    scenario.RunFrames(40);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    const std::string path = ShotPath(std::string("shop-workplaces-") + GetParam().Title + ".png");
    ASSERT_TRUE(desktop->WriteScreenshot(path));
    const PngImage image = PngImage::Load(path);
    ASSERT_FALSE(image.Empty());
    std::vector<platform::Rect> shown;
    for (const UIShopItem* item : UIShop::Instance->TabItems(1)) {
        const platform::Rect picture = ScreenRect(*item->m_render);
        // Cards outside the screenshot are left out, as there are no pixels to compare for them.
        if (platform::testing::Inside(image, picture)) {
            shown.push_back(picture);
        }
    }
    // With fewer than two cards the loop below would compare nothing and the test would pass
    // without checking anything.
    ASSERT_GE(shown.size(), 2u) << "the tab shows at least two cards in the window";
    for (size_t i = 1; i < shown.size(); ++i) {
        // Each later card is compared with the first one, not with the others. The margin of 0.05
        // per pixel keeps slight differences in drawing from counting as another building.
        EXPECT_GT(Difference(image, shown[0], shown[i]), 0.05f) << "card " << i << " shows another building";
    }
    StopDrawing(*desktop);
    scenario.RunFrameCalling([] { UIShop::Instance->OnCloseButton(); });
    scenario.RunFrames(30);

    scenario.RunFrameCalling([] { DialogDeliveries::Instance->Show(); });
    scenario.RunFrames(30);
    std::string shot;
    // CheckDialog hands back the path of its screenshot through the last argument, and that
    // picture is loaded again below.
    CheckDialog("deliveries", *DialogDeliveries::Instance, {}, &shot);
    const platform::GameObject* truck = DialogDeliveries::Instance->m_autoTruckEnRoute1.Get();
    ASSERT_NE(truck, nullptr);
    // Only the place of the truck's rectangle is checked here, not its pixels.
    EXPECT_TRUE(platform::testing::Inside(PngImage::Load(shot), ScreenRect(*truck)))
        << "the free truck shows";
}

INSTANTIATE_TEST_SUITE_P(Windows, CardPicturesWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
