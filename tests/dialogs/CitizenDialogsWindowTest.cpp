#include "dialogs/DialogCitizenList.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/DialogHappiness.h"
#include "dialogs/UICitizenDetails.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Text.h"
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
    const auto& list =
        *static_cast<const DialogCitizenList*>(UIController::Instance->GetMenu("DialogCitizenList"));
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

INSTANTIATE_TEST_SUITE_P(Windows, CitizenDialogsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720},
                                         platform::testing::WindowCase{"Portrait", 720, 1280}),
                         platform::testing::WindowCaseName);

} // namespace
