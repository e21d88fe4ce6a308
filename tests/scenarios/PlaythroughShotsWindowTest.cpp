/*
 * Plays the game in a real window, saves pictures at chosen moments and checks both the pictures
 * and the check that judges them. One test walks from the title screen to the city and taps after
 * shots to prove that taking one does not disturb input or time. Another feeds doctored and
 * incomplete pictures to LooksLikeTheGame, which must refuse them. The last counts the landmarks,
 * the named pieces recorded with each shot, for two dialogs. The order is the same throughout:
 * wait until fades and animations are over, take the shot, then judge it.
 */
#include "dialogs/DialogGameFinished.h"
#include "dialogs/DialogLevelUp.h"
#include "dialogs/UIShop.h"
#include "game/Game.h"
#include "game/GameIntro.h"
#include "game/GameLevelManager.h"
#include "game/GameState.h"
#include "game/UITitleScreen.h"
#include "hud/HUDManager.h"
#include "hud/UIController.h"
#include "hud/UIMenu.h"
#include "map/Map.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Selectable.h"
#include "progression/GameLevel.h"
#include "progression/GoalManager.h"
#include "render/CameraController.h"
#include "services/CloudTime.h"
#include "support/PlayerTaps.h"
#include "support/Scenario.h"
#include "support/window/PlaythroughShots.h"
#include "support/window/XvfbSuite.h"
#include "vehicles/Vehicle.h"

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using namespace scenario;
using platform::testing::PngImage;

// The intro waits a second, then fades its first scenery in over four.
constexpr int kIntroFrames = 60 * 6;

class PlaythroughShotsWindowTest : public platform::testing::XvfbSuite<platform::testing::WindowCase> {
protected:
    // Each taker in a folder of the test's own: a taker drops the numbered shots it finds.
    ShotTaker::Options ShotOptions(const std::string& label) const {
        ShotTaker::Options options;
        options.Width = GetParam().Width;
        options.Height = GetParam().Height;
        options.Dir = m_shots.Dir() / ("playthrough-shots-" + label);
        return options;
    }
};

// A picture taken earlier could show the splash image or a half-finished fade. The instance test
// comes before the camera is used, so this can be polled from the first frames on.
bool TitleScreenSettled() {
    return CloudTime::IsReady() && UITitleScreen::Instance != nullptr &&
           platform::GameObject::Find("SplashImage") == nullptr &&
           CameraController::Instance->FadeAmount() == 0.0f;
}

// The button must be active in the hierarchy, not merely present, as the next step taps it. The
// null tests come first because this is polled while the intro is still being set up.
bool IntroRunning() {
    return Game::State.IsGameIntro() && GameIntro::Instance != nullptr && GameIntro::Instance->m_skipButton &&
           GameIntro::Instance->m_skipButton->ActiveInHierarchy();
}

// Skips the intro and reads the advisor's tips until the tutorial's first task is under way.
bool PlayIntoFirstTask(Scenario& scenario) {
    if (!TapUi(scenario, GameIntro::Instance->m_skipButton->GetComponent<platform::Button>())) {
        return false;
    }
    return scenario.RunUntil(
        [&] {
            // The condition also acts: each time it is polled it taps the advisor, since the tips
            // wait for the player. The GoalManager is tested for null before its goals are read,
            // as it may not exist until the city has taken over.
            TapAdvisor(scenario);
            return scenario.IsSettled() && !Game::State.IsGameIntro() && GoalManager::Instance != nullptr &&
                   CameraController::Instance->FadeAmount() == 0.0f && GoalManager::Instance->IsTutorial() &&
                   GoalManager::Instance->GetGoalSlot(0).IsGoalActive();
        },
        60 * 120);
}

TEST_P(PlaythroughShotsWindowTest, ANewCityIsShotFromTheTitleScreenToItsHudAndTapsStillLandAfterEachShot) {
    SKIP_WITHOUT_DISPLAY();
    Scenario scenario;
    ShotTaker shots(scenario, ShotOptions("new-city"));
    ASSERT_EQ(shots.Problem(), "");
    // Remembered before any shot, to be compared with the input source after the first one.
    platform::ScriptedInput* script = &scenario.Input();
    ASSERT_TRUE(scenario.Boot());
    ASSERT_TRUE(scenario.RunUntil(TitleScreenSettled));

    const std::int64_t before = scenario.Clock().UtcNow().Ticks();
    const int frame = scenario.Engine().FrameCount();
    EXPECT_TRUE(LooksLikeTheGame(shots.Take("title", Expect::TitleScreen)));
    EXPECT_EQ(scenario.Engine().FrameCount(), frame + 2) << "a shot draws two ordinary frames";
    // Ticks divided by ticks per second give seconds. Two frames at 60 a second are about 0.0333
    // s; one frame (0.0167) or three (0.05) would fall well outside the tolerance of a
    // millisecond.
    EXPECT_NEAR(static_cast<double>(scenario.Clock().UtcNow().Ticks() - before) /
                    platform::DateTime::kTicksPerSecond,
                2.0 / 60.0, 1e-3)
        << "the clock moves with the drawn frames";
    EXPECT_EQ(platform::InputSystem::Of(scenario.Engine()).Source(), script)
        << "the script still feeds the game";

    TapScreen(scenario, {20.0f, 360.0f});
    ASSERT_EQ(UITitleScreen::Instance->CurrentMode(), UITitleScreen::Mode::GameSelect)
        << "a tap after a shot";
    EXPECT_TRUE(LooksLikeTheGame(shots.Take("slot-menu", Expect::TitleScreen)));
    // Searched for within Slot1, so a button of the same name in another slot cannot be picked.
    platform::GameObject* start = FindShown(*platform::GameObject::Find("Slot1"), "StartButton");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(TapUi(scenario, start->GetComponent<platform::Button>()));
    ASSERT_TRUE(scenario.RunUntil(IntroRunning, 60 * 30));
    // Runs past the first fade-in, which ends about five seconds after the start, so the picture
    // has scenery in it.
    scenario.RunFrames(kIntroFrames);
    EXPECT_TRUE(LooksLikeTheGame(shots.Take("intro", Expect::Intro)));

    ASSERT_TRUE(PlayIntoFirstTask(scenario)) << "the skip button takes a tap after the intro's shot";
    EXPECT_TRUE(LooksLikeTheGame(shots.Take("tutorial-first-task", Expect::City)));

    LeaveTutorial();
    ASSERT_TRUE(scenario.RunUntil([] { return HUDManager::Instance->HudShowingAll(); }));
    scenario.RunFrames(60); // the HUD's pieces slide in
    const Shot city = shots.Take("city", Expect::CityWithHud);
    EXPECT_TRUE(LooksLikeTheGame(city));
    ASSERT_TRUE(TapHudButton(scenario, "Shop"));
    EXPECT_TRUE(UIShop::Instance->IsInUse()) << "the HUD takes a tap after the city's shot";

    // Comparing with an empty list makes a failure print the messages themselves.
    EXPECT_EQ(scenario.Log().Messages(platform::LogLevel::Error), std::vector<std::string>{});
    // The names below join a two-digit running number and the label given to Take, so the fifth
    // shot, "city", is 05-city.png.
    ASSERT_EQ(shots.Shots().size(), 5u);
    for (const char* file :
         {"01-title.png", "02-slot-menu.png", "03-intro.png", "04-tutorial-first-task.png", "05-city.png"}) {
        EXPECT_TRUE(std::filesystem::exists(shots.Dir() / file)) << file;
    }
}

TEST_P(PlaythroughShotsWindowTest, TheCheckRefusesBlankHalfDrawnAndHudlessPictures) {
    SKIP_WITHOUT_DISPLAY();
    Scenario scenario;
    ShotTaker shots(scenario, ShotOptions("refusals"));
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    ASSERT_TRUE(scenario.RunUntil([] { return CameraController::Instance->FadeAmount() == 0.0f; }));
    scenario.RunFrames(60);
    const Shot city = shots.Take("city", Expect::CityWithHud);
    // The untouched picture has to pass first; otherwise the refusals below would prove nothing
    // about the changes made to it.
    ASSERT_TRUE(LooksLikeTheGame(city));
    const PngImage picture = PngImage::Load(city.Path.string());

    PngImage blank = picture;
    // Gives all bytes one value, alpha included, so the picture has a single colour.
    std::fill(blank.Rgba.begin(), blank.Rgba.end(), std::uint8_t{40});
    EXPECT_FALSE(LooksLikeTheGame(blank, city));
    PngImage halfDrawn = picture;
    // Pixels take four bytes each. A 1280 by 720 picture has 3,686,400 bytes, so the half is
    // 1,843,200, the start of row 360. The loop blackens the three colour bytes from there on and
    // leaves alpha as it was.
    const size_t half = halfDrawn.Rgba.size() / 2;
    for (size_t i = half; i < halfDrawn.Rgba.size(); i += 4) {
        halfDrawn.Rgba[i] = halfDrawn.Rgba[i + 1] = halfDrawn.Rgba[i + 2] = 0;
    }
    EXPECT_FALSE(LooksLikeTheGame(halfDrawn, city)) << "the lower half is black";

    // From here the city is drawn without its HUD, while the shot still asks for one.
    HUDManager::Instance->HideAll(true);
    scenario.RunFrames(30);
    const Shot hudless = shots.Take("city-without-hud", Expect::CityWithHud);
    // A shot with only a name carries none of the landmarks recorded for the real one, so the
    // picture is judged by its content alone. The same pixels must then be refused once the HUD is
    // expected.
    Shot asCity;
    asCity.Name = "as a city";
    EXPECT_TRUE(LooksLikeTheGame(PngImage::Load(hudless.Path.string()), asCity))
        << "the world alone is a picture of the game";
    const ::testing::AssertionResult refused = LooksLikeTheGame(hudless);
    EXPECT_FALSE(refused);
    // The reason is checked too, so a refusal for some other cause does not count.
    EXPECT_NE(std::string(refused.message()).find("HUD coin counter is not drawn"), std::string::npos)
        << refused.message();

    Shot missing = city;
    // Only the path differs from a shot that passed, so the refusal can come only from the file
    // that is not there.
    missing.Path = shots.Dir() / "no-such-shot.png";
    EXPECT_FALSE(LooksLikeTheGame(missing));
}

// The names of the shot's landmarks that start with the prefix.
int CountLandmarks(const Shot& shot, std::string_view prefix) {
    return static_cast<int>(
        std::count_if(shot.Landmarks.begin(), shot.Landmarks.end(),
                      [prefix](const Landmark& mark) { return mark.Name.starts_with(prefix); }));
}

TEST_P(PlaythroughShotsWindowTest, ALevelUpAndTheGameFinishedDialogAreCheckedForTheirTexts) {
    SKIP_WITHOUT_DISPLAY();
    Scenario scenario;
    ShotTaker shots(scenario, ShotOptions("dialogs"));
    ASSERT_TRUE(scenario.EnterCityAfterTutorial());
    GameLevelManager& levels = *GameLevelManager::Instance;
    // Sets the level's cards to two known buildings, so the dialog's content does not depend on
    // the level data.
    levels.GetLevel(2)->m_levelCards = {EntityType::House2, EntityType::Recreation1};
    auto* citizen = platform::GameObject::Create("ShotsCitizen")->AddComponent<Vehicle>();
    citizen->m_driveType = Vehicle::DriveType::Commute;
    Map::Instance->RegisterVehicle(citizen);

    scenario.RunFrameCalling(
        [&levels] { DialogLevelUp::Show(levels.GetLevel(2), levels.GetLevel(1), levels.GetLevel(3)); });
    // Waits up to 600 frames, ten seconds at 60 a second, for the dialog to stop being busy before
    // its texts are judged.
    ASSERT_TRUE(scenario.RunUntil([] { return !DialogLevelUp::Instance->IsBusy(); }, 10 * 60));
    const Shot levelUp = shots.Take("level-2", Expect::CityWithHud);
    EXPECT_TRUE(LooksLikeTheGame(levelUp)) << "the HUD shows dimmed behind the dialog";
    EXPECT_EQ(CountLandmarks(levelUp, "DialogLevelUp/"), 2);
    EXPECT_EQ(CountLandmarks(levelUp, "HUD "), 3);
    // Closes the level-up dialog, and the frames after it let it go, so it does not appear in the
    // next picture.
    scenario.RunFrameCalling([] { UIController::Instance->CloseTopDialog(false); });
    scenario.RunFrames(30);

    scenario.RunFrameCalling([] { DialogGameFinished::Instance->Show(); });
    scenario.RunFrames(20);
    // Asks only for a city, not for the full HUD, yet the HUD pieces that are up are still
    // recorded and counted below.
    const Shot end = shots.Take("the-end", Expect::City);
    EXPECT_TRUE(LooksLikeTheGame(end));
    EXPECT_EQ(CountLandmarks(end, "DialogGameFinished/"), 2);
    EXPECT_EQ(CountLandmarks(end, "HUD "), 3) << "the pieces of the HUD that are up";
}

// Each TEST_P above runs once per window listed here, and ShotOptions takes its picture size from
// the same entry.
INSTANTIATE_TEST_SUITE_P(Windows, PlaythroughShotsWindowTest,
                         testing::Values(platform::testing::WindowCase{"Landscape", 1280, 720}),
                         platform::testing::WindowCaseName);

} // namespace
