/*
 * Drives the dialogs about citizens: the thoughts of one citizen, the list of citizens and the
 * city's happiness. The fixture welcomes one citizen, whose car then serves as the subject, and
 * stops the clock so that values set by a test stay put. Changes are made inside a frame through
 * RunFrameCalling, often followed by another frame in which an open dialog picks them up. The
 * camera, the HUD and the menus are singletons, so the tests also check that closing a dialog
 * gives them back.
 */
#include "buildings/Building.h"
#include "dialogs/DialogCitizenList.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "dialogs/DialogHappiness.h"
#include "dialogs/UICitizenDetails.h"
#include "dialogs/UIThoughtBubble.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "map/Map.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "tests/dialogs/WelcomedCitizen.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleModel.h"

#include <gtest/gtest.h>

namespace {

// A city past its tutorial with one citizen welcomed in from the gate, the clock stopped so the citizen
// stays where the test puts it.
class CitizenDialogsTest : public testing::Test {
protected:
    // The clock is stopped last, because the citizen needs running time to come in through the
    // gate.
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        m_car = citizentest::WelcomeCitizen(m_scenario);
        ASSERT_NE(m_car, nullptr);
        platform::Time::SetTimeScale(0.0f);
    }

    // The time scale is global and would otherwise leave later tests with a stopped clock.
    // GoogleTest also calls this when SetUp has failed.
    void TearDown() override { platform::Time::SetTimeScale(1.0f); }

    // A failed ASSERT in here only leaves this helper; the calling test carries on with its next
    // line.
    void OpenThoughts() {
        m_scenario.RunFrameCalling([this] { DialogCitizenThoughts::Instance->Show(m_car); });
        ASSERT_TRUE(Thoughts().IsInUse());
    }

    static DialogCitizenThoughts& Thoughts() { return *DialogCitizenThoughts::Instance; }
    static const platform::Transform* Tracked() { return CameraController::Instance->TrackingTarget(); }

    menutest::MenuScenario m_scenario;
    // Not owned by the test: the object belongs to the scene and may be destroyed while the
    // pointer is still held.
    Vehicle* m_car = nullptr;
};

TEST_F(CitizenDialogsTest, TheCameraFollowsTheCarTheBuildingAndTheFigureAndLettingGoClosesTheDialog) {
    platform::GameObject* figure = m_car->GetVehicleModel()->m_goCitizen.Get();
    ASSERT_NE(figure, nullptr);
    // With the figure hidden and no building to be parked at, the citizen counts as driving, which
    // is the first of the three states the camera has to tell apart.
    figure->SetActive(false);
    m_car->SetParkedAtBuilding(nullptr);
    OpenThoughts();
    EXPECT_EQ(Tracked(), m_car->GetTransform()) << "driving: the car";
    EXPECT_EQ(m_car->GetVehicleModel()->OutlineIndex, 2);
    EXPECT_TRUE(HUDManager::Instance->IsHidden());

    // A bare building component is enough here, since only its transform matters as a camera
    // target.
    Building* home = platform::GameObject::Create("ThoughtsTestHome")->AddComponent<Building>();
    m_scenario.RunFrameCalling([this, home] { m_car->SetParkedAtBuilding(home); });
    m_scenario.RunFrames(1);
    EXPECT_EQ(Tracked(), home->GetTransform()) << "parked, citizen inside: the building";
    m_scenario.RunFrameCalling([figure] { figure->SetActive(true); });
    m_scenario.RunFrames(1);
    EXPECT_EQ(Tracked(), figure->GetTransform()) << "out walking: the figure";
    EXPECT_TRUE(Thoughts().IsInUse()) << "the dialog's own changes do not close it";

    // The dialog must tell changes of the camera target made by others from its own. The two
    // switches above left it open, while this one closes it and also gives back the outline and
    // the HUD.
    m_scenario.RunFrameCalling([] { CameraController::Instance->ClearTrackingTarget(); });
    EXPECT_FALSE(Thoughts().IsInUse()) << "the player took the camera";
    EXPECT_EQ(m_car->GetVehicleModel()->OutlineIndex, VehicleModel::OutlineIndexNone);
    EXPECT_FALSE(HUDManager::Instance->IsHidden());

    OpenThoughts();
    platform::Transform* other = platform::GameObject::Create("ThoughtsTestSpot")->GetTransform();
    m_scenario.RunFrameCalling([other] { CameraController::Instance->SetTrackingTarget(other, false); });
    EXPECT_FALSE(Thoughts().IsInUse()) << "another tracking took over";
    // When it closes, the dialog may clear only a target it set itself, or it would take the
    // camera from the new one.
    EXPECT_EQ(Tracked(), other) << "and keeps the camera";
}

TEST_F(CitizenDialogsTest, HappinessReadsInWholePercentAndMayPassAHundred) {
    struct Case {
        float Level;
        const char* Thoughts;
        const char* Row;
    };
    // The two texts round differently. The thoughts dialog cuts off, so 73.6 reads 73, while the
    // row rounds to the nearest and takes a half to the even number: 73.6 reads 74 but 12.5 reads
    // 12. The 0.29 row depends on float arithmetic: 0.29f * 100 rounds to 29 in float, but in
    // double it is just below 29 and would be cut to 28.
    const Case cases[] = {{0.0f, "Happiness 0%", "0%"},
                          {0.29f, "Happiness 29%", "29%"},
                          {0.736f, "Happiness 73%", "74%"},
                          {0.125f, "Happiness 12%", "12%"},
                          {1.2f, "Happiness 120%", "120%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(DialogCitizenThoughts::HappinessText(c.Level), c.Thoughts) << c.Level;
        EXPECT_EQ(UICitizenDetails::HappinessText(c.Level), c.Row) << c.Level;
    }

    // With no work, rest or play building and no food, none of the four needs is met, so no bubble
    // may show a tick even though the happiness level is set high.
    m_car->m_buildingWork = nullptr;
    m_car->m_buildingRest = nullptr;
    m_car->m_buildingPlay = nullptr;
    m_car->SetFoodLevelMain(0.0f);
    m_car->HappinessLevel = 1.2f;
    OpenThoughts();
    EXPECT_EQ(Thoughts().m_happinessText->GetText(), "Happiness 120%");
    // The text passes a hundred but the bar stops at full.
    EXPECT_FLOAT_EQ(Thoughts().m_happinessFill->FillAmount(), 1.0f);
    for (const UIThoughtBubble* bubble : {Thoughts().m_workBubble.Get(), Thoughts().m_restBubble.Get(),
                                          Thoughts().m_playBubble.Get(), Thoughts().m_foodBubble.Get()}) {
        EXPECT_FALSE(bubble->ShowsTick()) << bubble->GetGameObject()->GetName();
    }
    m_scenario.RunFrameCalling([this] { m_car->HappinessLevel = 0.5f; });
    m_scenario.RunFrames(1);
    EXPECT_EQ(Thoughts().m_happinessText->GetText(), "Happiness 50%") << "refreshed while open";
}

TEST_F(CitizenDialogsTest, TheLeaveCountdownNeverGoesBelowZeroAndHidesWhenTheCitizenStays) {
    // The four entries are equal, so the result does not depend on which of them the dialog reads.
    // What is left is 100 - 10 - 77.5 = 12.5 seconds, shown as 13. At a timer of 95 it would be -5
    // and is held at 0. The stopped clock keeps the timer from moving on between the frames.
    m_car->m_targetLeaveTimes = {100.0f, 100.0f, 100.0f, 100.0f};
    m_car->m_unHappyLeaveBuffer = 10.0f;
    m_car->m_unHappyTimer = 77.5f;
    m_car->m_leaveShown = true;
    OpenThoughts();
    m_scenario.RunFrames(1);
    const platform::Text& leaving = *Thoughts().m_leavingtext;
    EXPECT_TRUE(leaving.GetGameObject()->ActiveSelf());
    EXPECT_EQ(leaving.GetText(), "Leaving in:\n0 min 13 sec");

    m_scenario.RunFrameCalling([this] { m_car->m_unHappyTimer = 95.0f; });
    m_scenario.RunFrames(1);
    EXPECT_EQ(leaving.GetText(), "Leaving in:\n0 min 0 sec") << "inside the buffer the count stays at 0";

    m_scenario.RunFrameCalling([this] { m_car->m_leaveShown = false; });
    m_scenario.RunFrames(1);
    EXPECT_FALSE(leaving.GetGameObject()->ActiveSelf());
}

TEST_F(CitizenDialogsTest, EvictingClosesTheDialogAndSendsTheCitizenAway) {
    OpenThoughts();
    m_scenario.RunFrameCalling([] { DialogCitizenThoughts::Instance->OnEvict(); });
    EXPECT_FALSE(Thoughts().IsInUse());
    // With the clock stopped the car has been told to leave but is still there, so it can be read
    // safely after the eviction.
    EXPECT_EQ(m_car->m_driveType, Vehicle::DriveType::LeaveCity);
    EXPECT_EQ(m_car->GetVehicleModel()->OutlineIndex, VehicleModel::OutlineIndexNone);
}

TEST_F(CitizenDialogsTest, ACarThatIsGoneClosesTheDialog) {
    OpenThoughts();
    m_scenario.RunFrameCalling([this] { platform::Destroy(m_car->GetGameObject()); });
    // The dialog notices the missing car in this frame. From here on m_car dangles, so the checks
    // look only at the dialog and the HUD.
    m_scenario.RunFrames(1);
    EXPECT_FALSE(Thoughts().IsInUse());
    EXPECT_FALSE(HUDManager::Instance->IsHidden());
}

TEST_F(CitizenDialogsTest, TheListShowsOneRowPerCitizenAtEveryOpeningAndDropsAnEvictedOne) {
    const size_t citizens = Map::Instance->GetAllCommuteVehicles().size();
    ASSERT_GE(citizens, 1u);
    // The cast is unchecked: the menu registered under this name has to be of this type.
    auto& list = *static_cast<DialogCitizenList*>(UIController::Instance->GetMenu("DialogCitizenList"));
    // The second opening shows whether old rows are cleared. Rows kept from the first would double
    // the count, and the child count also catches row objects left behind in the scroll view.
    for (int opening = 0; opening < 2; ++opening) {
        m_scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogCitizenList", false); });
        m_scenario.RunFrames(1);
        EXPECT_EQ(list.Rows().size(), citizens) << "opening " << opening;
        EXPECT_EQ(list.m_scrollviewContents->GetTransform()->ChildCount(), citizens) << "opening " << opening;
        m_scenario.RunFrameCalling([&list] { list.OnCloseButton(); });
    }
    EXPECT_NE(list.m_titleText->GetText().find(": <color=#FFD706FF>" + std::to_string(citizens) + "</color>"),
              std::string::npos);

    m_scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogCitizenList", false); });
    UICitizenDetails* row = nullptr;
    for (const auto& details : list.Rows()) {
        // An entry may be an empty reference, so it is tested before its vehicle is asked for.
        if (details && details->GetVehicle() == m_car) {
            row = details.Get();
        }
    }
    ASSERT_NE(row, nullptr);
    m_scenario.RunFrameCalling([row] { row->OnClick(); });
    ASSERT_TRUE(Thoughts().IsInUse()) << "on top of the list";
    m_scenario.RunFrameCalling([] { DialogCitizenThoughts::Instance->OnEvict(); });
    EXPECT_TRUE(list.IsInUse()) << "back on the list";
    // Leaving takes time, so the clock has to run again before the car can go and its row with it.
    platform::Time::SetTimeScale(1.0f);
    m_scenario.RunFrames(70);
    int living = 0;
    for (const auto& details : list.Rows()) {
        // Rows that are gone can remain in the list as empty references, so only the living ones
        // are counted. The car itself may be destroyed by now; its pointer is compared but not
        // followed.
        living += details ? 1 : 0;
        EXPECT_NE(details ? details->GetVehicle() : nullptr, m_car);
    }
    EXPECT_EQ(living, static_cast<int>(citizens) - 1);
}

TEST_F(CitizenDialogsTest, TheHappinessDialogFillsAnExtraBarAboveAHundredAndWarnsOfMissingBays) {
    struct Case {
        float Level;
        float Main;
        float Extra;
    };
    // The main bar stops at 1 and the extra bar shows what lies above it, ten times enlarged: 1.05
    // leaves 0.05, drawn as 0.5. Subtracting 1 from 1.05f magnifies its rounding error, which is
    // why the extra bar is compared with a margin.
    for (const Case& c : {Case{0.8f, 0.8f, 0.0f}, Case{1.0f, 1.0f, 0.0f}, Case{1.05f, 1.0f, 0.5f}}) {
        EXPECT_FLOAT_EQ(DialogHappiness::MainBar(c.Level), c.Main) << c.Level;
        EXPECT_NEAR(DialogHappiness::ExtraBar(c.Level), c.Extra, 1e-5f) << c.Level;
    }

    // Giving the same level to each car makes the city's figure 1.05 however many there are; the
    // frame that follows lets the city take it over.
    for (Vehicle* car : Map::Instance->GetAllCommuteVehicles()) {
        car->HappinessLevel = 1.05f;
    }
    m_scenario.RunFrames(1);
    auto& dialog = *static_cast<DialogHappiness*>(UIController::Instance->GetMenu("DialogHappiness"));
    m_scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogHappiness", false); });
    EXPECT_EQ(dialog.m_happinessText->GetText(), "Happiness: 105%");
    EXPECT_FLOAT_EQ(dialog.m_happinessFill->FillAmount(), 1.0f);
    EXPECT_NEAR(dialog.m_extraHappinessFill->FillAmount(), 0.5f, 1e-4f);

    // The city has no buildings yet: no bays of any role.
    ASSERT_EQ(Map::Instance->GetCityPopulation(), 1);
    // The texts read bays over citizens. With 0 bays for 1 citizen the housing warning and its
    // colour must show.
    EXPECT_EQ(dialog.m_housingText->GetText(), "0/1");
    EXPECT_EQ(dialog.m_workplacesText->GetText(), "0/1");
    EXPECT_EQ(dialog.m_recreationText->GetText(), "0/1");
    EXPECT_TRUE(dialog.m_houseAttention->ActiveSelf());
    EXPECT_EQ(dialog.m_houseBackground->GetColor(), dialog.m_warningColor);
    m_scenario.RunFrameCalling([&dialog] { dialog.CloseButton(); });

    // Taking the car off the map leaves 0 bays for 0 citizens. Equal numbers must not warn, so the
    // comparison has to be a strict one. The dialog is opened anew because its texts are checked
    // right after opening.
    m_scenario.RunFrameCalling([this] { Map::Instance->DeregisterVehicle(m_car); });
    m_scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogHappiness", false); });
    EXPECT_EQ(dialog.m_housingText->GetText(), "0/0");
    EXPECT_FALSE(dialog.m_houseAttention->ActiveSelf()) << "as many bays as citizens is no warning";
    EXPECT_EQ(dialog.m_houseBackground->GetColor(), dialog.m_normalColor);
}

TEST_F(CitizenDialogsTest, TheHudPanelsAndATapOnTheCarOpenTheDialogs) {
    // Calls the car's handler directly, without a touch on the screen; the HUD pieces below are
    // tapped through scripted input instead.
    m_scenario.RunFrameCalling([this] { m_car->OnSelected(); });
    EXPECT_TRUE(Thoughts().IsInUse()) << "a tap on a commuting car";
    EXPECT_EQ(Thoughts().GetVehicle(), m_car);
    m_scenario.RunFrameCalling([] { DialogCitizenThoughts::Instance->OnClick(); });
    // The advisor's food warning has put the HUD in a mode without the counters.
    m_scenario.RunFrameCalling([] { HUDManager::Instance->SetHUDMode(HUDManager::ModeShowAll, true); });
    // Gives the HUD time to bring the counters back, since a tap only reaches a piece that is on
    // the screen.
    m_scenario.RunFrames(30);

    const struct {
        const char* Piece;
        const char* Dialog;
    } panels[] = {{"VehicleCount", "DialogCitizenList"}, {"Happiness", "DialogHappiness"}};
    for (const auto& panel : panels) {
        const UIMenu* piece = UIController::Instance->GetMenu(panel.Piece);
        ASSERT_NE(piece, nullptr) << panel.Piece;
        m_scenario.Script().Tap(menutest::MenuScenario::ScreenCentre(*piece->GetTransform()));
        m_scenario.RunFrames(4);
        EXPECT_TRUE(UIController::Instance->IsTopDialog(panel.Dialog)) << panel.Piece;
        // The open dialog is closed and given time to go before the next piece is tapped, or it
        // could catch that tap.
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        m_scenario.RunFrames(30);
    }
}

} // namespace
