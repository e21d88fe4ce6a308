/*
 * Puts the citizen dialogs on a real window, once in landscape and once in portrait, and checks
 * that they fit. A test opens the window, calls StopDrawing, plays the scenario into the city past
 * the tutorial and welcomes a citizen, so the dialogs have someone to show. UI calls are run
 * inside a frame through the scenario, and further frames follow before anything is measured. One
 * test goes through three dialogs in turn, closing the earlier ones on the way; the other
 * overfills the citizen list and reads the clip rectangles of what is drawn.
 */
#include "content/dialogs/CitizenDialogsContent.h"
#include "dialogs/DialogCitizenList.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/DialogHappiness.h"
#include "dialogs/UICitizenDetails.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/DialogWindowSuite.h"
#include "support/MenuScenario.h"
#include "support/window/DialogChecks.h"
#include "support/window/XvfbSuite.h"
#include "tests/dialogs/WelcomedCitizen.h"
#include "vehicles/Vehicle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class CitizenDialogsWindowTest : public DialogWindowSuite {
protected:
    void Close() {
        // The close runs inside a frame and thirty more follow, so the next dialog opens after
        // this one has had time to leave.
        scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        scenario.RunFrames(30);
    }
};

TEST_P(CitizenDialogsWindowTest, TheThoughtsListAndHappinessDialogsFitTheWindow) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    Vehicle* car = citizentest::WelcomeCitizen(scenario);
    ASSERT_NE(car, nullptr);

    // Unlike the two dialogs further down, which are opened by name, this one gets the car it is
    // to show.
    scenario.RunFrameCalling([car] { DialogCitizenThoughts::Instance->Show(car); });
    scenario.RunFrames(30);
    // The advisor's food warning would sit over the panel.
    HUDAssistant::Instance->Reset();
    const DialogCitizenThoughts& thoughts = *DialogCitizenThoughts::Instance;
    ASSERT_TRUE(thoughts.IsInUse());
    CheckDialog("citizen-thoughts", thoughts, {thoughts.m_happinessText.Get(), thoughts.m_likesText.Get()});
    Close();

    scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogCitizenList", false); });
    scenario.RunFrames(30);
    // The static_cast checks nothing at run time, so the menu name and the class must be kept in
    // step.
    const auto& list =
        *static_cast<const DialogCitizenList*>(UIController::Instance->GetMenu("DialogCitizenList"));
    // Calling front() on an empty list is undefined, so this has to be an ASSERT; the welcomed
    // citizen supplies the row.
    ASSERT_FALSE(list.Rows().empty());
    const UICitizenDetails& row = *list.Rows().front();
    CheckDialog("citizen-list", list, {row.m_name.Get(), row.m_happinessText.Get()});
    Close();

    scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogHappiness", false); });
    scenario.RunFrames(30);
    const auto& happiness =
        *static_cast<const DialogHappiness*>(UIController::Instance->GetMenu("DialogHappiness"));
    CheckDialog("happiness", happiness, {happiness.m_happinessText.Get(), happiness.m_housingText.Get()});
}

// A list longer than its window: the rows are cut at the window's edges, so none draws over the title or
// below the panel.
TEST_P(CitizenDialogsWindowTest, ALongCitizenListScrollsInsideItsPanel) {
    SKIP_WITHOUT_DISPLAY();
    desktop = OpenWindow(GetParam().Width, GetParam().Height);
    ASSERT_NE(desktop, nullptr);
    StopDrawing(*desktop);
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    ASSERT_NE(citizentest::WelcomeCitizen(scenario), nullptr);
    scenario.RunFrameCalling([] {
        HUDAssistant::Instance->Reset();
        UIController::Instance->OpenDialog("DialogCitizenList", true);
    });
    scenario.RunFrames(10);
    auto& list = *static_cast<DialogCitizenList*>(UIController::Instance->GetMenu("DialogCitizenList"));
    scenario.RunFrameCalling([&list] {
        // These rows are bare copies of the row template put straight under the scroll contents,
        // added to the list only to make it longer than its window.
        for (int row = 0; row < 14; ++row) {
            platform::Instantiate(CitizenDialogsContent::kRowTemplate,
                                  list.m_scrollviewContents->GetTransform());
        }
    });
    scenario.RunFrames(5);
    ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
    ASSERT_TRUE(
        desktop->WriteScreenshot(testing::TempDir() + "citizen-list-long-" + GetParam().Title + ".png"));
    const platform::Rect view = platform::testing::ScreenRect(list.m_scrollRect->Viewport());
    int rows = 0;
    // CollectGraphics covers the whole UI, so graphics outside the scroll contents are passed
    // over.
    for (const platform::UiGraphicEntry& entry :
         platform::UiSystem::Of(scenario.Engine()).CollectGraphics()) {
        if (!entry.Source->GetTransform()->IsChildOf(list.m_scrollviewContents->GetTransform())) {
            continue;
        }
        ++rows;
        // An ASSERT, because the next two lines dereference the clip. They allow half a unit for
        // rounding: with a view from 100 to 500, a clip from 99.5 to 500.5 still passes.
        ASSERT_TRUE(entry.Clip.has_value()) << entry.Source->GetGameObject()->GetName() << " is drawn uncut";
        EXPECT_GE(entry.Clip->YMin(), view.YMin() - 0.5f);
        EXPECT_LE(entry.Clip->YMax(), view.YMax() + 0.5f);
    }
    // Counts graphics, not list rows. Without it the test would pass when the loop matched
    // nothing.
    EXPECT_GT(rows, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, CitizenDialogsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
