/*
 * Drives the car entry dialog through a running city scenario and checks what the player would see
 * and what the game state becomes. The fixture clears the arrivals, puts one car at the gate and
 * keeps it in m_car; the helpers then open the dialog, tap its controls and wait on conditions
 * frame by frame. Two parameterized suites cover accepting: one varies coins, tutorial and
 * crowding, the other changes the world while the citizen jumps. The remaining tests cover the
 * countdown, covering, denying, the reveal and the queued favourite announcements. Dialogs, queue
 * and coins are singletons, so the order of setup, Open and presses matters.
 */
#include "dialogs/DialogCarAsk.h"

#include "buildings/DialogOpenerPort.h"
#include "dialogs/CarAskRevealArea.h"
#include "dialogs/DialogLikeDiscovered.h"
#include "hud/HUDAssistant.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "map/Map.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "progression/Currency.h"
#include "progression/GoalManager.h"
#include "support/MenuScenario.h"
#include "vehicles/CitizenData.h"
#include "vehicles/CitizenMoodPort.h"
#include "vehicles/SpawnerCitizenVehicles.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleData.h"
#include "vehicles/VehicleModel.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Counts as shown when the whole parent chain is active, so a control inside a hidden container
// gives false, as does null.
bool Shown(const platform::Component* component) {
    return component != nullptr && component->GetGameObject()->ActiveInHierarchy();
}

bool Shown(const platform::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy();
}

// A city past its tutorial with one uncommon citizen's car standing first at the gate (150 coins to let
// in, ten minutes of patience).
class DialogCarAskTest : public testing::Test {
protected:
    // ClearAll comes before Spawn so that the new car takes index 0 and is the one FrontOfQueue
    // returns after a few frames. A fatal failure here makes GoogleTest skip the test body, so the
    // tests can use m_car without a null check.
    void SetUp() override {
        ASSERT_TRUE(m_scenario.EnterCityAfterTutorial());
        SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
        spawner.ClearAll();
        ASSERT_EQ(spawner.Spawn(EntityType::Citizen1_1, true), 0);
        m_scenario.RunFrames(5);
        m_car = spawner.FrontOfQueue();
        ASSERT_NE(m_car, nullptr);
        ASSERT_NE(DialogCarAsk::Instance, nullptr);
    }

    DialogCarAsk& Dialog() const { return *DialogCarAsk::Instance; }

    // As a tap on the car does it, then until the car stands on the stage.
    void Open() {
        // The open request goes through the port inside a frame, and the dialog must be in use as
        // soon as that frame ends. The wait that follows matters because a press before the car
        // stands still is ignored.
        m_scenario.RunFrameCalling(
            [this] { DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, *m_car); });
        ASSERT_TRUE(Dialog().IsInUse());
        ASSERT_TRUE(m_scenario.RunUntil([this] { return Dialog().IsCarFinishedIn(); }, 120));
    }

    // A player's tap on the control, as the input reaches it.
    void Tap(const platform::Component& control) {
        // The tap is aimed at a screen position, not at the object, so a hidden control would let
        // it land on whatever else is there. The check names the control in the failure text.
        // Three frames then give the press and lift time to be handled.
        ASSERT_TRUE(Shown(&control)) << control.GetGameObject()->GetName();
        m_scenario.Script().Tap(menutest::MenuScenario::ScreenCentre(control));
        m_scenario.RunFrames(3);
    }

    void Press(const platform::Ref<platform::Button>& button) { Tap(*button); }

    // Press and lift on the car, then until the citizen's card is up.
    void Reveal() {
        // This goes through real input on the trigger and so needs the car to have finished
        // driving in; call Open first. The likes container becoming visible is taken as the end of
        // the reveal.
        Tap(*Dialog().m_revealTrigger);
        ASSERT_TRUE(m_scenario.RunUntil([this] { return Shown(Dialog().m_likesContainer.Get()); }, 120));
    }

    // Enough citizens that homes, work and leisure all run short, so the advisor turns newcomers away.
    void CrowdTheCity() {
        // The sixty vehicles are bare objects with a Vehicle component, not spawned arrivals, so
        // the gate queue still holds just m_car. Each gets its own name from the loop index, and
        // its drive type is set before the map learns of it.
        for (int i = 0; i < 60; ++i) {
            auto* vehicle =
                platform::GameObject::Create("CarAskCrowd" + std::to_string(i))->AddComponent<Vehicle>();
            vehicle->m_driveType = Vehicle::DriveType::Commute;
            Map::Instance->RegisterVehicle(vehicle);
        }
    }

    // Takes a snapshot of the current goals, changes the one flag and restores it, so the
    // remaining goal state is carried over as it was. The assert confirms that the restore took
    // the flag.
    static void EnterTutorial() {
        GoalManager& goals = *GoalManager::Instance;
        GoalManager::Snapshot record = goals.TakeSnapshot();
        record.IsTutorial = true;
        goals.Restore(&record);
        ASSERT_TRUE(goals.IsTutorial());
    }

    // Needs the box to be in use as well as an exact text match, so words left over in a closed
    // box do not count.
    bool MessageBoxSays(const std::string& text) const {
        const UIMessage* box = UIMessage::Instance;
        return box != nullptr && box->IsInUse() && box->MessageText->GetText() == text;
    }

    // True for exactly one waiting car. It suits tests with m_car alone; after a second Spawn it
    // would be false even though m_car still waits.
    bool Queued() const { return SpawnerCitizenVehicles::Instance->NumQueuedCars() == 1; }

    menutest::MenuScenario m_scenario;
    Vehicle* m_car = nullptr;
};

// The three ends of an accept: Entered turns the car to Commute and empties the queue, TooFewCoins
// leaves the dialog open with a message, and Refused closes it and brings up the advisor.
enum class Outcome { Entered, TooFewCoins, Refused };

// One row holds the starting state and what must be true afterwards. StackAfter lists the open
// dialogs by name; the message box and the advisor are checked separately, since the expected
// stacks do not contain them.
struct AcceptCase {
    const char* Name;
    int Coins;
    bool Tutorial;
    bool Crowded;
    Outcome Expected;
    int CoinsAfter;
    std::vector<std::string> StackAfter;
};

class AcceptDecisionTest : public DialogCarAskTest, public testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptDecisionTest, AcceptingPaysAndLetsTheCitizenInUnlessCoinsFallShortOrTheAdvisorRefuses) {
    const AcceptCase& c = GetParam();
    // Tutorial, crowd and coins are all in place before the dialog opens, so the decision is made
    // on the state of the row and not on a change halfway.
    if (c.Tutorial) {
        EnterTutorial();
    }
    if (c.Crowded) {
        CrowdTheCity();
    }
    Currency::Instance->SetCoins(c.Coins, true);
    Open();
    Press(Dialog().m_acceptButton);
    // An accepted car first plays a jump and the entry is decided when it ends, so the results are
    // read a good while after the press.
    m_scenario.RunFrames(60);

    EXPECT_EQ(Currency::Instance->Coins(), c.CoinsAfter);
    // Comparing two booleans checks both directions: the car must commute in the Entered rows and
    // must not in the others. The queue, dialog, message and advisor checks below work the same
    // way.
    EXPECT_EQ(m_car->m_driveType == Vehicle::DriveType::Commute, c.Expected == Outcome::Entered);
    EXPECT_EQ(Queued(), c.Expected != Outcome::Entered) << "a refused citizen keeps waiting";
    EXPECT_EQ(Dialog().IsInUse(), c.Expected == Outcome::TooFewCoins) << "only a short purse keeps it open";
    EXPECT_EQ(MessageBoxSays("Collect more coins to accept this car"), c.Expected == Outcome::TooFewCoins);
    EXPECT_EQ(HUDAssistant::Instance->IsInUse(), c.Expected == Outcome::Refused) << "the advisor explains";
    EXPECT_EQ(UIController::Instance->StackNames(), c.StackAfter) << "the city levels hear of a newcomer";
}

// The first two rows sit on either side of the price of 150: 149 is refused and kept, 150 is
// enough and leaves 0. The crowded city refuses without charging, so 1000 stays 1000. In the
// tutorial the same crowd is ignored and 1000 - 150 leaves 850, yet 20 coins are still too few
// there. The row name becomes part of the test name, so it must hold letters, digits or
// underscores without spaces.
INSTANTIATE_TEST_SUITE_P(
    Decisions, AcceptDecisionTest,
    testing::Values(
        AcceptCase{"OneCoinShort", 149, false, false, Outcome::TooFewCoins, 149, {"DialogCarAsk"}},
        AcceptCase{"ExactlyThePrice", 150, false, false, Outcome::Entered, 0, {"DialogPopulation"}},
        AcceptCase{"NoRoomInTheCity", 1000, false, true, Outcome::Refused, 1000, {}},
        AcceptCase{
            "TheTutorialNeverAsksTheAdvisor", 1000, true, true, Outcome::Entered, 850, {"DialogLevelUp"}},
        AcceptCase{
            "TooFewCoinsEvenInTheTutorial", 20, true, true, Outcome::TooFewCoins, 20, {"DialogCarAsk"}}),
    [](const testing::TestParamInfo<AcceptCase>& info) { return std::string(info.param.Name); });

// During is a plain function pointer, so the lambdas in the rows cannot capture anything; the car
// is passed in and the rest is reached through singletons.
struct JumpCase {
    const char* Name;
    // What happens while the citizen jumps.
    void (*During)(Vehicle& car);
    int CoinsAfter;
    bool StillOpen;
};

class HappyJumpTest : public DialogCarAskTest, public testing::WithParamInterface<JumpCase> {};

TEST_P(HappyJumpTest, TheEntryIsDecidedAgainWhenTheJumpEnds) {
    const JumpCase& c = GetParam();
    // Enough for the price, so the first check passes and the jump begins; what During changes is
    // then caught by the second check alone.
    Currency::Instance->SetCoins(1000, true);
    Open();
    Press(Dialog().m_acceptButton);
    ASSERT_TRUE(Dialog().IsJumping());
    EXPECT_FALSE(Shown(Dialog().m_acceptButton.Get())) << "no second accept while jumping";
    // The change happens after the accept was taken but before the entry is carried out. The
    // dialog must stay in use while the jump lasts, even when the car has already left the queue.
    m_scenario.RunFrameCalling([&c, this] { c.During(*m_car); });
    // Past a refresh: the jump's end, not the once-a-second check, decides.
    m_scenario.RunFrames(10);
    EXPECT_TRUE(Dialog().IsInUse());
    ASSERT_TRUE(m_scenario.RunUntil([this] { return !Dialog().IsJumping(); }, 120));
    m_scenario.RunFrames(2);

    // Coins are taken at the entry and not at the press: neither row may lose the price of 150, so
    // the amounts stay at 1000 and 100.
    EXPECT_EQ(Currency::Instance->Coins(), c.CoinsAfter);
    EXPECT_NE(m_car->m_driveType, Vehicle::DriveType::Commute) << "nobody entered";
    EXPECT_EQ(Dialog().IsInUse(), c.StillOpen);
    EXPECT_EQ(Shown(Dialog().m_acceptButton.Get()), c.StillOpen) << "the answers come back for a retry";
}

// With the car gone there is nothing left to answer, so the dialog closes with the coins
// untouched. With 100 coins against a price of 150 the car still waits, so the dialog stays and
// its accept button returns.
INSTANTIATE_TEST_SUITE_P(
    MidJump, HappyJumpTest,
    testing::Values(
        JumpCase{"TheWaitRanOut",
                 [](Vehicle& car) { SpawnerCitizenVehicles::Instance->RemoveVehicleFromArrivals(car); }, 1000,
                 false},
        JumpCase{"TheCoinsWereSpent", [](Vehicle&) { Currency::Instance->SetCoins(100, true); }, 100, true}),
    [](const testing::TestParamInfo<JumpCase>& info) { return std::string(info.param.Name); });

// The countdown is measured in frames at sixty a second. The first change must come within 61
// frames, the text must hold for the next 50, and 12 more make 62, which is past the following
// refresh. The same refresh also notices that the car has left the queue, which is why closing may
// take up to another second.
TEST_F(DialogCarAskTest, TheWaitCountsDownOnceASecondAndTheDialogClosesWhenTheCarLeavesTheQueue) {
    Open();
    const platform::Text& wait = *Dialog().m_expireTime;
    const std::string opened = wait.GetText();
    ASSERT_TRUE(m_scenario.RunUntil([&] { return wait.GetText() != opened; }, 61));
    const std::string refreshed = wait.GetText();
    EXPECT_EQ(refreshed, "9 min 59 sec");
    m_scenario.RunFrames(50);
    EXPECT_EQ(wait.GetText(), refreshed) << "refreshed at most once a second";
    m_scenario.RunFrames(12);
    EXPECT_EQ(wait.GetText(), "9 min 58 sec");

    m_scenario.RunFrameCalling(
        [this] { SpawnerCitizenVehicles::Instance->RemoveVehicleFromArrivals(*m_car); });
    EXPECT_TRUE(Dialog().IsInUse()) << "closed by the next refresh, not at once";
    EXPECT_TRUE(m_scenario.RunUntil([this] { return !Dialog().IsInUse(); }, 61));
}

// Covered by another dialog, the entry dialog no longer hides the car's icon, so the player can tap the car
// again: the dialog underneath stays as it is, opened once.
TEST_F(DialogCarAskTest, ATapOnTheCarWhileItsDialogIsCoveredLeavesTheDialogAsItIs) {
    Open();
    m_scenario.RunFrameCalling([] { UIController::Instance->OpenDialog("DialogPopulation", true); });
    m_scenario.RunFrames(5);
    ASSERT_FALSE(Dialog().IsOnScreen());
    // Taken after the covering dialog is up, so the comparison catches both a second entry for the
    // car dialog and a change of order. The log check adds that the repeated request is not
    // reported as an error.
    const std::vector<std::string> stack = UIController::Instance->StackNames();
    m_scenario.RunFrameCalling(
        [this] { DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, *m_car); });
    EXPECT_EQ(UIController::Instance->StackNames(), stack);
    EXPECT_TRUE(m_scenario.Log().Messages(platform::LogLevel::Error).empty());
}

TEST_F(DialogCarAskTest, DenyingSendsTheCarAwayAndDismissingLetsItWait) {
    Currency::Instance->SetCoins(1000, true);
    Open();
    // Dismissing keeps the car at the gate, and that is what allows the same car to be opened
    // again below for the deny half.
    Press(Dialog().m_dismissButton);
    EXPECT_FALSE(Dialog().IsInUse());
    EXPECT_TRUE(Queued());

    Open();
    Press(Dialog().m_denyButton);
    EXPECT_FALSE(Dialog().IsInUse());
    EXPECT_EQ(SpawnerCitizenVehicles::Instance->NumQueuedCars(), 0) << "it drives off";
    // Denying also empties the queue, so the drive type is needed to tell a car sent away from one
    // let in. No coins may change hands either way.
    EXPECT_NE(m_car->m_driveType, Vehicle::DriveType::Commute);
    EXPECT_EQ(Currency::Instance->Coins(), 1000);
}

TEST_F(DialogCarAskTest, APressOnTheCarRevealsTheCitizenOnceAndALaterOpeningShowsItAtOnce) {
    m_scenario.RunFrameCalling(
        [this] { DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, *m_car); });
    ASSERT_FALSE(Dialog().IsCarFinishedIn());
    // Calls the handlers directly in two successive frames while the car is still driving in,
    // since waiting as Open does would miss that moment.
    m_scenario.RunFrameCalling([this] { Dialog().PointerDown(); });
    m_scenario.RunFrameCalling([this] { Dialog().PointerUp(); });
    EXPECT_FALSE(Dialog().IsViewed(*m_car)) << "a press before the car stands still does nothing";
    ASSERT_TRUE(m_scenario.RunUntil([this] { return Dialog().IsCarFinishedIn(); }, 120));
    EXPECT_FALSE(Shown(Dialog().m_infoContainer.Get()));
    // The stage shows the very mesh of the car's own model, so the player sees the car that was
    // tapped.
    EXPECT_EQ(Dialog().m_carMesh->SharedMesh(),
              m_car->GetVehicleModel()->m_goVehicle->GetComponent<platform::MeshFilter>()->SharedMesh());

    Reveal();
    EXPECT_TRUE(Dialog().IsViewed(*m_car));
    EXPECT_EQ(Dialog().m_likesCitizenName->GetText(), "Pete Brook Likes");
    EXPECT_EQ(Dialog().m_likesItem->GetText(), "Terrace");
    EXPECT_EQ(Dialog().m_rarityText->GetText(), "Uncommon\nCitizen");
    EXPECT_FALSE(Shown(Dialog().m_newCitizenTitle.Get()));

    // The second opening avoids the Open helper because that waits for the drive-in to end;
    // checking right after the opening frame shows that the car stands there at once. The viewed
    // state belongs to the car and outlives the closed dialog, and the reveal button is no longer
    // usable.
    Press(Dialog().m_dismissButton);
    m_scenario.RunFrameCalling(
        [this] { DialogOpenerPort::Get().OpenVehicleDialog(DialogId::CarAsk, *m_car); });
    EXPECT_TRUE(Dialog().IsCarFinishedIn()) << "no second drive-in";
    EXPECT_TRUE(Shown(Dialog().m_infoContainer.Get()));
    EXPECT_TRUE(Shown(Dialog().m_likesContainer.Get()));
    EXPECT_FALSE(Dialog().m_revealButton->Interactable());
}

TEST_F(DialogCarAskTest, ACitizenWithoutAFavouriteTypeLikesSomething) {
    // Changed before the dialog opens, so the reveal meets a citizen whose favourite is None and
    // has to use the fallback text instead of a type's title.
    m_car->GetVehicleData()->GetCitizenData()->m_favouriteThing = EntityType::None;
    Open();
    Reveal();
    EXPECT_EQ(Dialog().m_likesItem->GetText(), "Something...");
}

// Two favourites found while another dialog is open come one after the other, in the order found.
TEST_F(DialogCarAskTest, FavouriteAnnouncementsWaitForTheOpenDialogAndComeFirstInFirstOut) {
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    ASSERT_EQ(spawner.Spawn(EntityType::Citizen2_1, true), 1);
    m_scenario.RunFrames(5);
    Vehicle* second = nullptr;
    // FrontOfQueue still returns m_car, so the second car is found by its entity type, which no
    // other car here shares.
    for (Vehicle* car : platform::FindObjectsOfType<Vehicle>()) {
        if (car->m_entityType == EntityType::Citizen2_1) {
            second = car;
        }
    }
    ASSERT_NE(second, nullptr);
    Open();
    m_scenario.RunFrameCalling([&] {
        CitizenMoodPort::Get().ShowLikeDiscovered(*m_car);
        CitizenMoodPort::Get().ShowLikeDiscovered(*second);
    });
    const DialogLikeDiscovered& like = *DialogLikeDiscovered::Instance;
    EXPECT_FALSE(like.IsInUse()) << "waits for the open dialog";
    // Both showings are queued under the same dialog name, so the names cannot tell them apart;
    // the citizen's name read below proves the order.
    EXPECT_EQ(UIController::Instance->QueueNames(),
              (std::vector<std::string>{"DialogLikeDiscovered", "DialogLikeDiscovered"}));

    std::vector<std::string> announced;
    // The first close removes the car dialog and lets the first announcement up, the second
    // removes that one and brings the next. The close after the loop ends the last announcement,
    // and the waiting count must then be 0.
    for (int i = 0; i < 2; ++i) {
        m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
        ASSERT_TRUE(like.IsInUse()) << i;
        announced.push_back(like.m_citizenName->GetText());
    }
    EXPECT_EQ(announced, (std::vector<std::string>{"Pete Brook", "Faye Hale"}));
    m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    EXPECT_FALSE(like.IsInUse());
    EXPECT_EQ(like.WaitingCount(), 0);
}

// A car that leaves before its announcement shows takes that showing with it: the next car is announced
// in its own showing, once, and nothing is told twice.
TEST_F(DialogCarAskTest, AFavouriteWhoseCarHasGoneDropsItsOwnShowing) {
    SpawnerCitizenVehicles& spawner = *SpawnerCitizenVehicles::Instance;
    ASSERT_EQ(spawner.Spawn(EntityType::Citizen2_1, true), 1);
    m_scenario.RunFrames(5);
    Vehicle* second = nullptr;
    for (Vehicle* car : platform::FindObjectsOfType<Vehicle>()) {
        if (car->m_entityType == EntityType::Citizen2_1) {
            second = car;
        }
    }
    ASSERT_NE(second, nullptr);
    Open();
    m_scenario.RunFrameCalling([&] {
        // The car that will vanish is announced first, so its showing stands ahead of the one for
        // m_car and would come up next if it were not dropped.
        CitizenMoodPort::Get().ShowLikeDiscovered(*second);
        CitizenMoodPort::Get().ShowLikeDiscovered(*m_car);
    });
    m_scenario.RunFrameCalling([second] { platform::Destroy(second->GetGameObject()); });
    const DialogLikeDiscovered& like = *DialogLikeDiscovered::Instance;

    m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    // Two frames leave time for the empty showing to be passed over. After that m_car's
    // announcement is up and the queue is empty, so no spare showing is left behind that could
    // repeat it.
    m_scenario.RunFrames(2);
    ASSERT_TRUE(like.IsInUse()) << "the remaining car's own showing";
    EXPECT_EQ(like.m_citizenName->GetText(), "Pete Brook");
    EXPECT_TRUE(UIController::Instance->QueueNames().empty());
    m_scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    m_scenario.RunFrames(2);
    EXPECT_FALSE(like.IsInUse()) << "no repeat of the last announcement";
    EXPECT_EQ(like.WaitingCount(), 0);
}

} // namespace
