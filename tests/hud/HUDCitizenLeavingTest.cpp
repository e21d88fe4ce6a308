/*
 * Drives the leaving-citizen panel through whole game frames with cars whose unhappiness clocks
 * are set by hand. Unhappy spawns a car a known number of seconds from leaving, and Alert fires
 * its leave callback, which hands the car to the panel. From then on the tests watch one chain:
 * the panel holds the vehicle, the camera follows it, the advisor queues a warning and a countdown
 * routine runs until the car goes. The HUD must be in its full mode when the alert arrives, or the
 * panel counts without showing itself. The panel, camera and advisor are shared instances, reached
 * through their Instance pointers.
 */
#include "hud/HUDCitizenLeaving.h"

#include "buildings/Building.h"
#include "dialogs/DialogCitizenThoughts.h"
#include "game/Scheduler.h"
#include "hud/HUDAssistant.h"
#include "hud/HUDManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "render/CameraController.h"
#include "support/MenuScenario.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace {

using menutest::MenuScenario;

// The panel in the city's own HUD, for a commuter of our own that has no building and ticks towards
// leaving on its own unhappiness clock.
class HUDCitizenLeavingTest : public testing::Test {
protected:
    // Each step guards a precondition of the alert: the HUD must show everything and the camera
    // must be free to accept a target. Otherwise the tracking and warning checks would fail for
    // reasons outside the panel.
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        ASSERT_NE(HUDCitizenLeaving::Instance, nullptr);
        // A citizen of our own wants food the city lacks; the advisor's low-food tip would switch the HUD
        // out of its full mode.
        HUDAssistant::Instance->m_lowFoodTip.clear();
        // The camera takes no target during its opening zoom.
        ASSERT_TRUE(m_scenario.RunUntil(
            [] { return CameraController::Instance->GetMode() != CameraController::Mode::StartZoom; }, 600));
        ASSERT_TRUE(HUDManager::Instance->HudShowingAll());
    }

    static HUDCitizenLeaving& Panel() { return *HUDCitizenLeaving::Instance; }
    // Holds the label and the time together, with a line break between them, so comparisons cover
    // both at once.
    static std::string Info() { return Panel().m_infoText->GetText(); }

    // A citizen with no building whose leaving alert fires with `secondsLeft` to go before it leaves.
    Vehicle* Unhappy(float secondsLeft) {
        Vehicle* car = nullptr;
        // Spawning and setting the clock happen within one frame call, so no frame runs with the
        // car still on its default times.
        m_scenario.RunFrameCalling([&] {
            car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Commute);
            // The four entries go by how many buildings the citizen has. With none the first pair
            // applies: a warning at 60 seconds and leaving at 90.
            car->m_targetWarningTimes = {60.0f, 90.0f, 120.0f, 150.0f};
            car->m_targetLeaveTimes = {90.0f, 120.0f, 150.0f, 180.0f};
            // The clock counts up towards 90. With 30 seconds left it starts at 90 - 30 = 60; with
            // 40 left it starts at 50, still short of the warning time.
            car->m_unHappyTimer = 90.0f - secondsLeft;
        });
        return car;
    }

    // Calls the leave callback directly, so the alert arrives in a chosen frame whether or not the
    // car's own warning time has been reached.
    void Alert(Vehicle* car) {
        m_scenario.RunFrameCalling([car] { car->LeaveCallback(); });
    }

    // Counts queued messages that match the panel's text, the danger mode and a time of exactly
    // four seconds. Other advice in the queue is left out, so a result of 1 means one warning and
    // not a repeated one.
    static int AdvisorWarnings() {
        const auto& queue = HUDAssistant::Instance->MessageQueue();
        return static_cast<int>(std::count_if(queue.begin(), queue.end(), [](const auto& message) {
            return message.Message == Panel().m_advisorMessage &&
                   message.MessageMode == HUDAssistant::Mode::Danger && message.Time == 4.0f;
        }));
    }

    static bool CameraFollows(const Vehicle* car) {
        return CameraController::Instance->IsTrackingTarget(car->GetTransform());
    }

    // Idle takes all three together: no vehicle held, no countdown and the panel not in use. A
    // panel that is hidden but still counting is therefore not idle.
    static bool Idle() {
        return Panel().GetVehicle() == nullptr && !Panel().IsCountingDown() && !Panel().IsInUse();
    }

    MenuScenario m_scenario;
};

// Follows one car from alert to departure. The order matters, since each stage starts from the
// time the previous one used up: 20 shown seconds, then ten hidden ones with the flash, then the
// car's own departure.
TEST_F(HUDCitizenLeavingTest, ALeavingCitizenIsTrackedWarnedAboutCountedDownAndLetGo) {
    Vehicle* car = Unhappy(30.0f);
    Alert(car);
    EXPECT_EQ(Panel().GetVehicle(), car);
    EXPECT_TRUE(Panel().IsInUse());
    EXPECT_TRUE(CameraFollows(car));
    EXPECT_TRUE(Panel().IsTrackingVehicle());
    EXPECT_TRUE(Scheduler::RestrictionHoldsInGame(Scheduler::Restriction::TrackingCitizenLeaving));
    EXPECT_EQ(AdvisorWarnings(), 1);
    // The shown countdown keeps the car's ten-second buffer back.
    EXPECT_EQ(Info(), "is leaving in\n0 min 20 sec");

    // Sixty frames make a second, and the extra one carries the countdown past the change from 20
    // to 19.
    m_scenario.RunFrames(61);
    EXPECT_EQ(Info(), "is leaving in\n0 min 19 sec");
    // Copied while the countdown still runs, because the flash changes the border's alpha later.
    const platform::Color calm = Panel().m_border->GetColor();

    // ShownSeconds is an optional, and an empty one does not equal 0, so this waits for a running
    // countdown that shows zero and not for one that has ended.
    ASSERT_TRUE(m_scenario.RunUntil([] { return Panel().ShownSeconds() == 0; }, 60 * 20));
    EXPECT_EQ(Info(), "is leaving in\n0 min 0 sec");
    EXPECT_EQ(calm.a, 1.0f) << "no flash while the countdown runs";
    // Through its last ten seconds the frame flashes and the text background takes the frame's colour.
    float lowest = 2.0f;
    // The two extremes start outside the expected range of 0.2 to 1.2, so the first sampled frame
    // replaces both.
    float highest = 0.0f;
    // One second of frames covers the flash from its lowest to its highest alpha. The peak of 1.2
    // shows that the alpha is not clamped to 1.
    for (int frame = 0; frame < 60; ++frame) {
        m_scenario.RunFrames(1);
        const platform::Color border = Panel().m_border->GetColor();
        lowest = std::min(lowest, border.a);
        highest = std::max(highest, border.a);
        EXPECT_EQ(Panel().m_textBackground->GetColor(), border);
    }
    EXPECT_NEAR(lowest, 0.2f, 0.05f);
    EXPECT_NEAR(highest, 1.2f, 0.05f);
    EXPECT_EQ(Panel().ShownSeconds(), 0);
    EXPECT_EQ(Panel().GetVehicle(), car);

    // The car may be destroyed while the test waits, which would leave the raw pointer dangling.
    // The Ref reads null in that case and can still be checked afterwards.
    const platform::Ref<Vehicle> tracked(car);
    // About nine of the ten buffer seconds remain after the flash loop, so ten seconds of frames
    // are enough.
    ASSERT_TRUE(m_scenario.RunUntil([] { return Panel().GetVehicle() == nullptr; }, 60 * 10));
    // It left on its own clock: driving out of the city, or already gone from it.
    const Vehicle* left = tracked.Get();
    EXPECT_TRUE(left == nullptr || left->m_driveType == Vehicle::DriveType::LeaveCity);
    m_scenario.RunFrames(30);
    EXPECT_TRUE(Idle());
}

// Runs four ways of losing the car through the same steps. The cases share one panel, so each must
// leave it idle, or the next car's alert would be ignored.
TEST_F(HUDCitizenLeavingTest, ACarGoneMidCountdownEndsItAndHidesThePanel) {
    struct Case {
        const char* Name;
        void (*Remove)(Vehicle&);
        // A destroyed car's handle reads null only once the frame is over.
        bool EndsThisFrame;
    };
    const Case cases[] = {
        {"despawned", [](Vehicle& car) { car.Despawn(); }, true},
        {"happy again", [](Vehicle& car) { car.ResetUnHappyTimer(); }, true},
        {"destroyed outright", [](Vehicle& car) { platform::Destroy(car.GetGameObject()); }, false},
        {"evicted", [](Vehicle& car) { car.Evict(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // With 25 seconds left the panel shows 15, so the half second run below cannot end the
        // countdown by itself.
        Vehicle* car = Unhappy(25.0f);
        Alert(car);
        m_scenario.RunFrames(30);
        ASSERT_TRUE(Panel().IsCountingDown());
        EXPECT_EQ(Panel().RunningRoutineCount(), 1u);
        m_scenario.RunFrameCalling([&] { c.Remove(*car); });
        // For the destroyed car the countdown is still expected at the end of this frame and gone
        // one frame later. The other three end it at once.
        EXPECT_EQ(Panel().IsCountingDown(), !c.EndsThisFrame);
        m_scenario.RunFrames(1);
        EXPECT_EQ(Panel().RunningRoutineCount(), 0u);
        m_scenario.RunFrames(30);
        EXPECT_TRUE(Idle());
    }
}

// The first car must be tracked before the second alert comes. The single warning and single
// routine show that the second alert neither queued advice nor started another countdown.
TEST_F(HUDCitizenLeavingTest, ASecondLeavingCitizenIsIgnoredWhileOneIsTracked) {
    Vehicle* first = Unhappy(40.0f);
    Alert(first);
    m_scenario.RunFrames(5);
    Vehicle* second = Unhappy(40.0f);
    Alert(second);
    EXPECT_EQ(Panel().GetVehicle(), first);
    EXPECT_TRUE(CameraFollows(first));
    EXPECT_EQ(AdvisorWarnings(), 1);
    EXPECT_EQ(Panel().RunningRoutineCount(), 1u) << "one countdown";
}

TEST_F(HUDCitizenLeavingTest, WhileTheHudIsPartlyHiddenTheCarIsCountedQuietlyAndShownOnResume) {
    // The mode changes before the alert, so the panel takes the car while it cannot be shown.
    m_scenario.RunFrameCalling([] { HUDManager::Instance->SetHUDMode(5, true); });
    Vehicle* car = Unhappy(30.0f);
    Alert(car);
    m_scenario.RunFrames(30);
    EXPECT_EQ(Panel().GetVehicle(), car);
    EXPECT_FALSE(Panel().IsInUse());
    EXPECT_FALSE(CameraFollows(car));
    EXPECT_EQ(AdvisorWarnings(), 0);
    ASSERT_TRUE(Panel().IsCountingDown()) << "the countdown runs while the panel is hidden";
    // 30 - 10 = 20, and half a second later the shown number has not yet changed.
    EXPECT_EQ(Panel().ShownSeconds(), 20);

    m_scenario.RunFrameCalling([] { HUDManager::Instance->SetHUDMode(HUDManager::ModeShowAll, false); });
    // Together with the 30 hidden frames this passes one second since the alert, so 19 shows that
    // the count went on while hidden and did not restart on resume.
    m_scenario.RunFrames(30);
    EXPECT_TRUE(Panel().IsInUse());
    EXPECT_EQ(Info(), "is leaving in\n0 min 19 sec");
    EXPECT_EQ(AdvisorWarnings(), 0) << "a resume does not warn again";
}

TEST_F(HUDCitizenLeavingTest, ANeedMetWhileShownPlaysItsTickAtTheNextSecondAndDropsItsCross) {
    Vehicle* car = Unhappy(40.0f);
    Building* home = nullptr;
    // The house is spawned but not placed, so the test itself decides when the citizen gets a
    // home.
    m_scenario.RunFrameCalling([&] { home = Building::Spawn(EntityType::House1, 0, 1, false); });
    ASSERT_EQ(car->m_buildingRest.Get(), nullptr) << "an unplaced house takes no one";
    // Hungry, so a home does not reset its unhappiness at once; and with a home it leaves just as soon.
    car->SetFoodLevelMain(0.0f);
    // Gaining a home moves the car to the second pair of times. Left at 90 and 120 they would push
    // its departure back by 30 seconds in the middle of the countdown.
    car->m_targetWarningTimes[1] = 60.0f;
    car->m_targetLeaveTimes[1] = 90.0f;
    Alert(car);
    const HUDCitizenLeaving::Need& rest = Panel().m_rest;
    EXPECT_TRUE(rest.m_cross->GetGameObject()->ActiveSelf());
    EXPECT_EQ(rest.m_icon->GetColor().a, 1.0f);
    const auto* tick = rest.m_tick->GetComponent<platform::TweenAnimation>();
    ASSERT_NE(tick, nullptr);
    ASSERT_FALSE(tick->IsPlaying());

    // Dereferencing needs a running countdown, which the alert has just started.
    const int shown = *Panel().ShownSeconds();
    m_scenario.RunFrameCalling([&] { car->m_buildingRest = home; });
    EXPECT_FALSE(tick->IsPlaying()) << "not before the shown seconds change";
    // Two seconds of frames are sure to include a change of the shown second, whatever part of the
    // current one has passed.
    ASSERT_TRUE(m_scenario.RunUntil([&] { return Panel().ShownSeconds() != shown; }, 120));
    EXPECT_TRUE(tick->IsPlaying());
    EXPECT_FALSE(rest.m_cross->GetGameObject()->ActiveSelf());
    EXPECT_EQ(rest.m_icon->GetColor().a, 0.0f);
    // Work and recreation are still unmet, so their crosses must stay when rest loses its own.
    EXPECT_TRUE(Panel().m_work.m_cross->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Panel().m_recreation.m_cross->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Panel().GetVehicle(), car);
}

TEST_F(HUDCitizenLeavingTest, TheArrowGoesOnceTheCameraLetsGoOfTheCar) {
    Vehicle* car = Unhappy(40.0f);
    Alert(car);
    platform::GameObject& arrow = *Panel().m_arrowObject;
    EXPECT_FALSE(arrow.ActiveSelf()) << "inactive from the start";
    // The arrow starts inactive, so the test turns it on by hand; otherwise its absence at the end
    // would prove nothing.
    arrow.SetActive(true);
    m_scenario.RunFrames(2);
    EXPECT_TRUE(arrow.ActiveSelf()) << "kept while the camera follows";
    // Releasing the camera takes the arrow away but not the vehicle, so tracking by camera and
    // counting down are separate states.
    m_scenario.RunFrameCalling([] { CameraController::Instance->ClearTrackingTarget(); });
    m_scenario.RunFrames(1);
    EXPECT_FALSE(arrow.ActiveSelf());
    EXPECT_EQ(Panel().GetVehicle(), car) << "the countdown goes on";
}

TEST_F(HUDCitizenLeavingTest, ATapOpensTheTrackedCitizensThoughts) {
    Vehicle* car = Unhappy(40.0f);
    Alert(car);
    // Presses the button on the panel's own object, then gives the dialog two frames to open.
    m_scenario.RunFrameCalling([] { Panel().GetComponent<platform::Button>()->Press(); });
    m_scenario.RunFrames(2);
    ASSERT_NE(DialogCitizenThoughts::Instance, nullptr);
    EXPECT_TRUE(DialogCitizenThoughts::Instance->IsInUse());
    EXPECT_EQ(DialogCitizenThoughts::Instance->GetVehicle(), car);
}

} // namespace
