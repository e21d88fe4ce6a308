/*
 * Follows one citizen's car from the gate to the two dialogs that picture it, and checks in
 * screenshots that the car is really drawn. The queue is emptied and one car spawned, the ask
 * dialog is opened for it, a press and release reveal the citizen, and then the like-discovered
 * dialog is shown for the same car. At each stop CheckDialog hands back a path through its last
 * argument, and the picture at that path is examined for sky colour.
 */
#include "buildings/DialogOpenerPort.h"
#include "dialogs/DialogCarAsk.h"
#include "dialogs/DialogLikeDiscovered.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "support/DialogWindowSuite.h"
#include "support/MenuScenario.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"
#include "vehicles/CitizenMoodPort.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::testing::PngImage;
using platform::testing::ScreenRect;

// The stage picture's sky.
constexpr platform::Color kBackdrop{0.72f, 0.86f, 0.94f, 1.0f};

class CitizenEntryWindowTest : public DialogWindowSuite {
protected:
    // The stage shows its sky around a car: neither empty nor covered.
    static void ExpectCarOnStage(const std::string& path, const platform::GameObject& picture) {
        const PngImage image = PngImage::Load(path);
        const platform::Rect area = ScreenRect(picture);
        const int sky = platform::testing::CountNear(image, area, kBackdrop, 0.06f);
        const int pixels = static_cast<int>(area.width * area.height);
        // Together the bounds demand a partly covered sky. For a picture of 200 by 100, which is
        // 20000 pixels, the sky count must lie above 5000 and below 19000: fewer means the stage
        // is empty of sky, more means no car stands in front of it.
        EXPECT_GT(sky, pixels / 4) << path;
        EXPECT_LT(sky, pixels * 19 / 20) << "the car is drawn: " << path;
    }
};

TEST_P(CitizenEntryWindowTest, TheQueuedCarDrivesOntoTheStageAndItsCitizenIsRevealed) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    // The queue must be empty first, so that Spawn answers 0 and FrontOfQueue is the car spawned
    // here.
    spawner.ClearAll();
    ASSERT_EQ(spawner.Spawn(EntityType::Citizen1_1, true), 0);
    scenario.RunFrames(5);
    Vehicle& car = *spawner.FrontOfQueue();
    scenario.RunFrameCalling([&car] { DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, car); });
    DialogCarAsk& dialog = *DialogCarAsk::Instance;
    // The drive-in takes an unstated number of frames, so the test waits for the dialog's own
    // signal, with 120 as the limit.
    ASSERT_TRUE(scenario.RunUntil([&dialog] { return dialog.IsCarFinishedIn(); }, 120));
    const platform::GameObject& picture =
        *dialog.GetTransform()->Find("Panel/CarAskPicture")->GetGameObject();
    std::string path;
    CheckDialog("car-ask", dialog, {dialog.m_expireTime.Get()}, &path);
    ExpectCarOnStage(path, picture);

    // Press and release go into separate frames, as a real tap would, so the dialog gets a frame
    // between them.
    scenario.RunFrameCalling([&dialog] { dialog.PointerDown(); });
    scenario.RunFrameCalling([&dialog] { dialog.PointerUp(); });
    // The likes container becoming active in the hierarchy marks the reveal; the frames after it
    // let the panel settle before the screenshot.
    ASSERT_TRUE(scenario.RunUntil([&dialog] { return dialog.m_likesContainer->ActiveInHierarchy(); }, 120));
    scenario.RunFrames(30);
    CheckDialog("car-ask-revealed", dialog,
                {dialog.m_rarityText.Get(), dialog.m_likesCitizenName.Get(), dialog.m_expireTime.Get()},
                &path);
    ExpectCarOnStage(path, picture);

    // The closing and the next showing share one frame. The car is captured by reference and used
    // after its first dialog closes, so it has to outlive that dialog.
    scenario.RunFrameCalling([&dialog, &car] {
        dialog.OnCloseMenu();
        CitizenMoodPort::Get().ShowLikeDiscovered(car);
    });
    scenario.RunFrames(30);
    const DialogLikeDiscovered& like = *DialogLikeDiscovered::Instance;
    ASSERT_TRUE(like.IsInUse());
    CheckDialog("like-discovered", like, {like.m_citizenName.Get()}, &path);
    // The picture is looked up by its path in the panel and dereferenced at once, so renaming
    // either object in the layout breaks this line.
    ExpectCarOnStage(path, *like.GetTransform()->Find("Panel/LikePicture")->GetGameObject());
}

INSTANTIATE_TEST_SUITE_P(Windows, CitizenEntryWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
