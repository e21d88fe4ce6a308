/*
 * Plays the game frame by frame through a Scenario and checks what its controller does with waits,
 * idle time and the back key. A test boots the game, usually enters a city slot, scripts taps or
 * key presses, runs some frames and then reads the game's singletons and the log. Input takes
 * effect when frames are run, so a check directly after scripting a press would see the old state.
 * Files a test needs in the data folder have to be written before Boot.
 */
#include "dialogs/DialogInactiveQuit.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/ResetSaveGame.h"
#include "game/UITitleScreen.h"
#include "hud/UIController.h"
#include "hud/UIMessage.h"
#include "platform/input/Key.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/JsonText.h"
#include "platform/ui/Image.h"
#include "support/Scenario.h"
#include "support/TaskDialogTaps.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using scenario::Scenario;
using scenario::WriteCityAfterTutorial;

// One row of the price table: a remaining wait in seconds and the gems that skipping it should
// cost.
struct SkipPrice {
    float Seconds;
    int Gems;
};

TEST(GameControllerTest, SkippingAWaitCostsAGemForEveryStartedTenMinutes) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    // The price rounds up in steps of 600 s. 600 s is exactly one step and costs 1, 600.5 s has
    // begun a second step and costs 2, and 3600 / 600 gives 6. A wait of zero has begun no step
    // and is free.
    for (const SkipPrice& price : {SkipPrice{0.0f, 0}, SkipPrice{1.0f, 1}, SkipPrice{600.0f, 1},
                                   SkipPrice{600.5f, 2}, SkipPrice{601.0f, 2}, SkipPrice{3600.0f, 6}}) {
        EXPECT_EQ(Scenario::TheGame().GetSkipWaitPriceGems(price.Seconds), price.Gems)
            << price.Seconds << " s";
    }
}

TEST(GameControllerTest, TheFadingSplashLetsTapsThroughOnceTheTitleScreenIsUp) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    platform::GameObject* splash = platform::GameObject::Find("SplashImage");
    ASSERT_NE(splash, nullptr) << "the splash fades over the title screen for a while";
    const platform::Ref<platform::Image> image(splash->GetComponent<platform::Image>());
    // The image is tested before its colour is read, because the splash may go away while it
    // fades. A null image makes the condition false, so the run fails at its limit and the check
    // below never dereferences null.
    ASSERT_TRUE(scenario.RunUntil([&] { return image && image->GetColor().a < 1.0f; }, 10));
    EXPECT_FALSE(image->RaycastTarget());
}

TEST(GameControllerTest, ANonPositiveSkipPriceStepIsRejectedAtStartUpAndTheDefaultUsed) {
    Scenario scenario;
    // Boot is left out on purpose: the component is made by hand so that the bad step can be set
    // before the first frame, in which the start-up check runs.
    platform::GameObject* object = platform::GameObject::Create("Game");
    Game* game = object->AddComponent<Game>();
    game->m_skipMinutesPerGem = 0;
    scenario.RunFrames(1);
    EXPECT_TRUE(scenario.Log().Contains(platform::LogLevel::Error,
                                        "m_skipMinutesPerGem must be above 0, not 0: using 10"));
    EXPECT_EQ(game->m_skipMinutesPerGem, 10);
    // With the step back at 10 minutes, 601 s has begun a second step and costs 2 gems, as in the
    // price table above.
    EXPECT_EQ(game->GetSkipWaitPriceGems(601.0f), 2);
    EXPECT_FALSE(game->IsLoading()) << "a failed first load still ends the loading state";
}

TEST(GameControllerTest, ASecondControllerDestroysItself) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    Game* first = Game::Instance;
    // The pointer to the first controller is taken beforehand, so the last check can tell that
    // Instance was not handed to the newcomer during the frame that follows.
    platform::GameObject::Create("Game")->AddComponent<Game>();
    scenario.RunFrames(1);
    EXPECT_TRUE(scenario.Log().Contains(platform::LogLevel::Warning,
                                        "attempted to create more than one Game instance"));
    EXPECT_EQ(Game::Instance, first);
}

// One build flavour: whether test features are on, and the idle limit in seconds that goes with
// it. Name becomes the last part of the test's name, so it has to be unique and free of spaces.
struct InactivityCase {
    const char* Name;
    bool TestFeatures;
    float Limit;
};

class InactivityTest : public testing::TestWithParam<InactivityCase> {};

TEST_P(InactivityTest, TheDialogOpensAfterTheLimitWithoutInputAndATouchClosesIt) {
    Scenario::Options options;
    options.TestFeatures = GetParam().TestFeatures;
    Scenario scenario(options);
    WriteCityAfterTutorial(scenario.DataDir() / "Game1.json");
    ASSERT_TRUE(scenario.Boot());
    // Frames count as 1/60 s, so a limit of 60 s gives 3610 frames here, ten more than would open
    // the dialog in a city.
    scenario.RunFrames(static_cast<int>(GetParam().Limit * 60) + 10);
    EXPECT_FALSE(DialogInactiveQuit::Instance->IsInUse()) << "never on the title screen";

    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    ASSERT_FALSE(Scenario::TheGame().IsAnyUIInUse());
    // The limit is approached from both sides: for 60 s this is 3600 frames, so the dialog must
    // still be closed after 3595 and open after 3605.
    const int framesToLimit = static_cast<int>(std::ceil(GetParam().Limit * 60.0f));
    scenario.RunFrames(framesToLimit - 5);
    EXPECT_FALSE(DialogInactiveQuit::Instance->IsInUse());
    scenario.RunFrames(10);
    ASSERT_TRUE(DialogInactiveQuit::Instance->IsInUse());
    EXPECT_TRUE(Scenario::TheGame().IsOverlayDialogInUse());

    // The tap has to do two things, close the dialog and reset the timer. Without the reset the
    // second countdown below would not start from zero.
    scenario.Script().Tap({400.0f, 300.0f});
    scenario.RunFrames(1);
    EXPECT_FALSE(DialogInactiveQuit::Instance->IsInUse());
    EXPECT_FLOAT_EQ(Scenario::TheGame().InactiveTimer(), 0.0f);

    scenario.RunFrames(framesToLimit + 5);
    ASSERT_TRUE(DialogInactiveQuit::Instance->IsInUse());
    scenario.Script().PressKey(platform::Key::Escape);
    // Two frames, so that a leave-city box opened by the same key press would have time to show up
    // and fail the check below.
    scenario.RunFrames(2);
    EXPECT_FALSE(DialogInactiveQuit::Instance->IsInUse()) << "the back key answers the countdown too";
    EXPECT_FALSE(UIMessage::Instance->IsInUse()) << "without asking to leave the city";
    EXPECT_FALSE(Game::State.IsTitleScreen());
}

INSTANTIATE_TEST_SUITE_P(Builds, InactivityTest,
                         testing::Values(InactivityCase{"Release", false, 60.0f},
                                         InactivityCase{"TestFeatures", true, 15.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GameControllerTest, HoldingTheBackKeyKeepsTheInactivityTimerAtZero) {
    Scenario scenario;
    WriteCityAfterTutorial(scenario.DataDir() / "Game1.json");
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrames(30);
    // Shows that the timer does run in this city, so the zero at the end comes from the key and
    // not from a timer that stands still.
    EXPECT_GT(Scenario::TheGame().InactiveTimer(), 0.0f);
    // The key is held for as many frames as are run next, so it is still down when the timer is
    // read.
    scenario.Script().PressKey(platform::Key::Escape, 20);
    scenario.RunFrames(20);
    EXPECT_FLOAT_EQ(Scenario::TheGame().InactiveTimer(), 0.0f);
}

TEST(GameControllerTest, BackOnTheTitleScreenAsksToQuitAndConfirmingQuitsWithoutWriting) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    scenario.Script().PressKey(platform::Key::Escape);
    scenario.RunFrames(1);
    UIMessage& message = *UIMessage::Instance;
    ASSERT_TRUE(message.IsInUse());
    EXPECT_EQ(message.Message(), "Do you want to quit the game?");
    EXPECT_EQ(message.Buttons(), "Quit");
    EXPECT_EQ(message.Title(), "Quit Game");

    scenario.RunFrameCalling([&] { message.OnButtonYes(); });
    EXPECT_TRUE(scenario.Engine().HasQuit());
    EXPECT_EQ(scenario.CountMessagesStartingWith("saved user savegame"), 0);
    // No slot was entered, so the folder must be as empty after quitting as it was before booting.
    EXPECT_TRUE(fs::is_empty(scenario.DataDir()));
}

TEST(GameControllerTest, BackInACityAsksToLeaveAndConfirmingSavesAndReturnsToTheTitleScreen) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // Drops whatever entering the city logged, so that the save counted below is one made by
    // leaving.
    scenario.ClearLog();
    scenario.Script().PressKey(platform::Key::Escape);
    scenario.RunFrames(1);
    UIMessage& message = *UIMessage::Instance;
    ASSERT_TRUE(message.IsInUse());
    EXPECT_EQ(message.Message(), "Do you want to end this session?");
    EXPECT_EQ(message.Buttons(), "OK");
    EXPECT_EQ(message.Title(), "Leave City");

    scenario.RunFrameCalling([&] { message.OnButtonYes(); });
    EXPECT_GE(scenario.CountMessagesStartingWith("saved user savegame"), 1);
    // Leaving takes more than the frame of the confirmation, so the title screen is checked once
    // the game has settled.
    ASSERT_TRUE(scenario.RunUntil([&] { return scenario.IsSettled(); }));
    EXPECT_TRUE(Game::State.IsTitleScreen());
    EXPECT_TRUE(UITitleScreen::Instance->IsShown());
    EXPECT_FALSE(scenario.Engine().HasQuit());
}

// Presses the back key and runs two frames, enough for a box or dialog to have opened or closed by
// the time the caller looks. Calling it again counts as a new press.
void PressBack(Scenario& scenario) {
    scenario.Script().PressKey(platform::Key::Escape);
    scenario.RunFrames(2);
}

TEST(GameControllerTest, BackClosesTheLeaveCityBoxAndOnlyThenAsksAgain) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // An open dialog gets the back key first, so the task's description has to be read and closed
    // before the key can bring up the leave-city box.
    ASSERT_TRUE(scenario::ReadTaskDialog(scenario)) << "the first tutorial task's description";
    UIMessage& message = *UIMessage::Instance;
    PressBack(scenario);
    ASSERT_TRUE(message.IsInUse());
    ASSERT_EQ(message.Title(), "Leave City");
    scenario.ClearLog();

    PressBack(scenario);
    EXPECT_FALSE(message.IsInUse()) << "the back key cancels the box";
    // Half a second of further frames gives a session end or a save started by mistake the time to
    // show.
    scenario.RunFrames(30);
    EXPECT_FALSE(Game::State.IsTitleScreen());
    EXPECT_EQ(Game::State.SaveSlot(), GameSlot::User1);
    EXPECT_EQ(scenario.CountMessagesStartingWith("saved user savegame"), 0);

    PressBack(scenario);
    EXPECT_TRUE(message.IsInUse());
    EXPECT_EQ(message.Title(), "Leave City");
}

TEST(GameControllerTest, BackClosesTheShopBeforeItAsksToLeave) {
    Scenario scenario;
    WriteCityAfterTutorial(scenario.DataDir() / "Game1.json");
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    scenario.RunFrameCalling([] { UIShop::Show(ShopType::Normal, false); });
    ASSERT_TRUE(UIShop::Instance->IsInUse());

    // The first press is used up by the shop. The message box must stay closed, or one press would
    // have been answered twice.
    PressBack(scenario);
    EXPECT_FALSE(UIShop::Instance->IsInUse());
    EXPECT_FALSE(UIMessage::Instance->IsInUse());

    PressBack(scenario);
    EXPECT_EQ(UIMessage::Instance->Title(), "Leave City");
}

TEST(GameControllerTest, BackCancelsTheDeleteDialogWithoutAskingToQuit) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.EnterSlot(GameSlot::User1));
    // Entering and leaving the city is what puts a slot file on disk, which the delete dialog
    // could then remove.
    ASSERT_TRUE(scenario.LeaveToTitleScreen());
    const fs::path slotFile = scenario.SlotFile(GameSlot::User1);
    ASSERT_TRUE(fs::exists(slotFile));
    scenario.RunFrameCalling([] { ResetSaveGame::Instance->Show(1); });
    scenario.RunFrames(2);
    ASSERT_TRUE(UIController::Instance->IsTopDialog("ResetSaveGame"));

    PressBack(scenario);
    EXPECT_EQ(UIController::Instance->StackCount(), 0);
    EXPECT_FALSE(UIMessage::Instance->IsInUse()) << "no Quit Game box over the dialog";
    // A slot of -1 means that the dialog no longer holds a slot to delete.
    EXPECT_EQ(ResetSaveGame::Instance->Slot(), -1) << "cancelled as its Cancel button does";
    EXPECT_TRUE(fs::exists(slotFile));

    // With the dialog stack empty again, the same key now reaches the title screen's own question.
    PressBack(scenario);
    EXPECT_TRUE(UIMessage::Instance->IsInUse());
    EXPECT_EQ(UIMessage::Instance->Title(), "Quit Game");
}

} // namespace
