#pragma once

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "support/window/PngImage.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace platform::sdl {
class DesktopBackend;
} // namespace platform::sdl
namespace platform::testing {
class XvfbDisplay;
} // namespace platform::testing

namespace scenario {

class Scenario;

// What a screenshot of a playthrough is meant to show, which decides the UI it is checked for.
enum class Expect {
    // The title panel, the connect panel or the slot menu, whichever is up.
    TitleScreen,
    // The intro's skip button over the city.
    Intro,
    // The city with whatever of the HUD is up, and the dialog on top if one is open (the tutorial, a
    // level-up, the game's end).
    City,
    // The city with its whole HUD: the coin counter, the power bar and the shop button.
    CityWithHud,
};

const char* ToString(Expect expect);

// A piece of UI a shot must show: at least `MinPixels` pixels of its ink inside its screen rectangle
// (pixels, origin bottom-left), as laid out when the shot was drawn.
struct Landmark {
    std::string Name;
    platform::Rect Area;
    platform::Color Ink;
    int MinPixels = 30;
};

// One screenshot and what it must show, read from the live layout when it was taken, so the check needs no
// scene.
struct Shot {
    std::string Name;
    std::filesystem::path Path;
    Expect Expected = Expect::City;
    std::vector<Landmark> Landmarks;
    // Why no picture was written, or what the expected screen lacked when it was taken; empty when fine.
    std::string Problem;
};

// Window screenshots of a running scenario. The window stays out of the engine (null renderer, no pixels
// paid for) except inside Take(), which puts it in, draws a few frames, writes the picture and takes it out
// again. The frames it draws are ordinary scenario frames: the scripted input keeps feeding the game (the
// window's own input is never installed) and the device clock moves 1/60 s with each; the screen size and
// DPI the scenario ran at come back afterwards.
//
//     scenario::ShotTaker shots(scenario);
//     EXPECT_TRUE(scenario::LooksLikeTheGame(shots.Take("title", scenario::Expect::TitleScreen)));
//
// Draws on the X display in DISPLAY, else on a private Xvfb it starts and stops; without either, every
// Take() fails with the reason (Problem()).
class ShotTaker {
public:
    struct Options {
        int Width = 1280;
        int Height = 720;
        // Empty: the environment's PLAYTHROUGH_SHOTS_DIR, else "playthrough-shots" in the working folder.
        std::filesystem::path Dir;
        // Drawn frames per shot; the first after putting the window in can still show the last layout.
        int Frames = 2;
        // The number of the first shot; a taker that goes on from an earlier one's shots (a later launch of
        // the program) starts past them and keeps them.
        int FirstNumber = 1;
    };

    // Opens the window and makes the folder, dropping the numbered shots ("NN-*.png") a former run left in
    // it.
    explicit ShotTaker(Scenario& scenario);
    ShotTaker(Scenario& scenario, Options options);
    ~ShotTaker();
    ShotTaker(const ShotTaker&) = delete;
    ShotTaker& operator=(const ShotTaker&) = delete;

    // Draws the scene as it stands and writes "<dir>/<NN>-<name>.png", NN counting the shots from 01.
    Shot Take(std::string_view name, Expect expect);

    // Empty when the window is open and the folder writable.
    const std::string& Problem() const { return m_problem; }
    const std::filesystem::path& Dir() const { return m_dir; }
    const std::vector<Shot>& Shots() const { return m_shots; }

private:
    Scenario& m_scenario;
    Options m_options;
    std::filesystem::path m_dir;
    std::unique_ptr<platform::testing::XvfbDisplay> m_display;
    std::unique_ptr<platform::sdl::DesktopBackend> m_window;
    std::string m_problem;
    std::vector<Shot> m_shots;
};

// The folder shots go to without an explicit one.
std::filesystem::path DefaultShotsDir();

// Whether the picture shows the game: it is not blank or half drawn (enough distinct colours and contrast,
// no one colour over most of it or over nearly all of a quarter of it), and each of the shot's landmarks
// is drawn.
::testing::AssertionResult LooksLikeTheGame(const platform::testing::PngImage& png, const Shot& shot);
// The same for the shot's own file; fails with the shot's problem when it has one.
::testing::AssertionResult LooksLikeTheGame(const Shot& shot);

} // namespace scenario
