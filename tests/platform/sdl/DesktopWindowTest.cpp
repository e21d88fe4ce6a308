/*
 * Drives the desktop backend through a real X window and checks the engine's state and the pixels
 * of the PNG screenshots it writes. Most tests share one path: build a scene, let the engine run
 * frames, which also pump SDL's event queue, then decode the screenshot and sample it with y
 * counted upwards from the bottom edge. Others replace or uninstall the backend that the fixture
 * made, to check what survives it. The last test uses no fixture and points DISPLAY at a server
 * that should not answer.
 */
#include "DesktopWindowFixture.h"
#include "platform/device/NativePluginDesktop.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/SdlTestScene.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

using platform::testing::Near;
using platform::testing::PngImage;

// Turns fractions of a rectangle into a point on the picture, with v rising from the lower edge.
// For the panel at (20, 400) sized 360 x 180, (0.5, 0.4) gives (200, 472).
Vector2 Inside(const Rect& rect, float u, float v) {
    return {rect.x + rect.width * u, rect.y + rect.height * v};
}

class DesktopWindowTest : public platform::testing::DesktopWindowFixture {};

TEST_F(DesktopWindowTest, RendersTheTestSceneIntoTheScreenshot) {
    const SdlTestScene scene = SdlTestScene::Build();
    LogCapture log;
    const PngImage png = RenderAndCapture(30, "desktop_test_scene.png");
    // The fixture makes a new backend for each test, so the count starts at zero and must match
    // the 30 frames exactly.
    ASSERT_EQ(m_desktop->Renderer()->PresentedFrames(), 30);
    // A failed screenshot comes back as an empty picture, so the test stops here before sampling
    // any pixels.
    ASSERT_FALSE(png.Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "no OpenGL errors, no shader failures";
    EXPECT_EQ(png.Width, Screen::Width());
    EXPECT_EQ(png.Height, Screen::Height());
    EXPECT_EQ(png.Width, kWidth) << "no high-DPI scaling under Xvfb";
    EXPECT_EQ(png.Height, kHeight);
    EXPECT_GT(png.DistinctColors(), 20) << "the picture is (almost) a single colour";

    EXPECT_TRUE(Near(png.At(kWidth - 10, kHeight - 10), SdlTestScene::kSkyColor, kTolerance)) << "sky";
    const Vector3 ground = scene.MainCamera->WorldToScreenPoint(SdlTestScene::GroundSample());
    EXPECT_TRUE(Near(png.At({ground.x, ground.y}), scene.LitGroundColor(), kTolerance))
        << "ground at (" << ground.x << ", " << ground.y << ")";
    // The red box's top face, lit from above: wrong winding or depth would show another face here.
    const Vector3 boxTop = scene.MainCamera->WorldToScreenPoint({-2.5f, 1.0f, 0.0f});
    const Color top = png.At({boxTop.x, boxTop.y});
    // The top face points straight up, so its diffuse share is the y part of the direction towards
    // the sun, times the intensity. The red channel of the ambient colour stands for all three,
    // which holds only while the ambient is grey.
    const float light = SdlTestScene::kAmbient.r + scene.Sun->Intensity * (-scene.Sun->Direction()).y;
    EXPECT_TRUE(Near(top, Color(220 / 255.0f * light, 50 / 255.0f * light, 40 / 255.0f * light), kTolerance))
        << "box top " << top.r << " " << top.g << " " << top.b;

    const Rect panel = UiGeometry::ScreenRect(scene.Panel->Rect(), nullptr);
    // The lower edge lies at 600 - 200 = 400 and the upper one at 580, which leaves 20 pixels
    // above the panel and 20 to its left.
    EXPECT_EQ(panel, Rect(20.0f, kHeight - 200.0f, 360.0f, 180.0f));
    // The points are about (27, 490), (373, 404) and (200, 472). They must stay on bare panel,
    // clear of the title and the bar, if the scene's layout changes.
    for (Vector2 point :
         {Inside(panel, 0.02f, 0.5f), Inside(panel, 0.98f, 0.02f), Inside(panel, 0.5f, 0.4f)}) {
        EXPECT_TRUE(Near(png.At(point), SdlTestScene::kPanelColor, kTolerance))
            << "panel at (" << point.x << ", " << point.y << ")";
    }
    // The two samples need the fill to end between a quarter and three quarters of the width. The
    // empty part has to show the panel's own colour, so the bar can't have a differently coloured
    // track.
    const Rect bar = UiGeometry::ScreenRect(scene.Bar->Rect(), nullptr);
    EXPECT_TRUE(Near(png.At(Inside(bar, 0.25f, 0.5f)), SdlTestScene::kBarColor, kTolerance)) << "filled part";
    EXPECT_TRUE(Near(png.At(Inside(bar, 0.75f, 0.5f)), SdlTestScene::kPanelColor, kTolerance))
        << "unfilled part";

    const Rect title = UiGeometry::ScreenRect(scene.Title->Rect(), nullptr);
    // Counts only pixels within the tolerance of pure white, so glyph edges blended further into
    // the panel are left out. The lower bound catches missing text and the upper one a solid
    // block.
    int glyphPixels = 0;
    for (int y = static_cast<int>(title.YMin()); y < static_cast<int>(title.YMax()); ++y) {
        for (int x = static_cast<int>(title.XMin()); x < static_cast<int>(title.XMax()); ++x) {
            glyphPixels += Near(png.At(x, y), Color::White(), kTolerance) ? 1 : 0;
        }
    }
    EXPECT_GT(glyphPixels, 500) << "the title's glyphs";
    EXPECT_LT(glyphPixels, static_cast<int>(title.width * title.height) / 2) << "glyphs, not a white block";
}

TEST_F(DesktopWindowTest, WindowEventsReachTheEngine) {
    // Lets the server's own events about the new window (mapping, focus) arrive and pass first.
    m_engine.RunFrames(3);
    // The event waits in SDL's queue until RunFrame pumps it, and the key is checked before
    // another frame can run.
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    Push(escape);
    m_engine.RunFrame();
    EXPECT_TRUE(InputSystem::Of(m_engine).GetKeyDown(Key::Escape))
        << "input is pumped when the frame samples";

    struct Step {
        SDL_WindowEventID Event;
        bool Focused;
        bool Paused;
    };
    // The steps build on each other, so their order matters. Minimizing pauses but leaves the
    // focus gained one step earlier, and restoring ends the pause, so the background event below
    // starts from a running engine.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, true},
        {SDL_WINDOWEVENT_RESTORED, true, false},
    };
    for (const Step& step : steps) {
        Push(WindowEvent(step.Event));
        m_engine.RunFrame();
        EXPECT_EQ(m_engine.HasFocus(), step.Focused) << "after window event " << step.Event;
        EXPECT_EQ(m_engine.IsPaused(), step.Paused) << "after window event " << step.Event;
    }

    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Push(background);
    m_engine.RunFrame();
    EXPECT_TRUE(m_engine.IsPaused()) << "going to the background pauses";

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    m_engine.RunFrame();
    EXPECT_TRUE(m_engine.HasQuit()) << "closing the window is the quit path";
    // The frame above has already taken the quit event, so this result comes from remembered state
    // and not from the queue.
    EXPECT_FALSE(m_desktop->PumpEvents());
}

TEST_F(DesktopWindowTest, ClosingWithoutQuitOnCloseLeavesTheQuitToTheCaller) {
    // The options are handed over at creation, so the fixture's backend is destroyed first and
    // another takes its place on the same engine.
    m_desktop.reset();
    DesktopOptions options = Options();
    options.QuitOnClose = false;
    m_desktop = DesktopBackend::Create(options);
    ASSERT_NE(m_desktop, nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    m_engine.RunFrame();
    EXPECT_FALSE(m_engine.IsQuitRequested());
    // The close request is kept in the backend while the engine goes on, and PumpEvents returning
    // false tells the owner of the loop to stop.
    EXPECT_TRUE(m_desktop->CloseRequested());
    EXPECT_FALSE(m_desktop->PumpEvents());
}

TEST_F(DesktopWindowTest, ResizingRendersAtTheNewDrawableSize) {
    SdlTestScene::Build();
    m_engine.RunFrame();
    SDL_SetWindowSize(m_desktop->Window().Handle(), 640, 400);
    // The X server answers the resize asynchronously; a few frames pump its configure event.
    for (int frame = 0; frame < 60 && Screen::Width() != 640; ++frame) {
        m_engine.RunFrame();
    }
    ASSERT_EQ(Screen::Width(), 640);
    ASSERT_EQ(Screen::Height(), 400);
    // The loop can end on the very frame that took in the new size, so one more frame is drawn
    // entirely at that size before the screenshot.
    m_engine.RunFrame();
    const std::string path = TempPath("desktop_resized.png");
    ASSERT_TRUE(m_desktop->WriteScreenshot(path));
    const PngImage png = PngImage::Load(path);
    EXPECT_EQ(png.Width, 640);
    EXPECT_EQ(png.Height, 400);
    // Ten pixels from the right and top edges of the 640 x 400 picture. The panel keeps its 20
    // pixel margin there and spans y 200 to 380, so (30, 360) below falls inside it.
    EXPECT_TRUE(Near(png.At(630, 390), SdlTestScene::kSkyColor, kTolerance))
        << "the camera fills the new size";
    EXPECT_TRUE(Near(png.At(30, 390 - 30), SdlTestScene::kPanelColor, kTolerance))
        << "the panel stays top left";
}

TEST_F(DesktopWindowTest, ScreenshotsOnRequestAndAfterUninstalling) {
    SdlTestScene::Build();
    const std::string requested = TempPath("desktop_requested.png");
    // Removes a picture left by an earlier run, which would otherwise let the check pass without a
    // new one being written.
    std::remove(requested.c_str());
    m_desktop->RequestScreenshot(requested);
    m_engine.RunFrame();
    EXPECT_EQ(PngImage::Load(requested).Width, kWidth) << "written after the next frame";

    m_desktop->Uninstall();
    EXPECT_FALSE(m_desktop->IsInstalled());
    EXPECT_NE(RenderSystem::Get().NullBackend(), nullptr) << "the engine gets its null renderer back";
    EXPECT_EQ(InputSystem::Of(m_engine).Source(), nullptr);
    // Runs a frame on the null renderer, so the picture checked below must also survive the engine
    // going on without the window.
    m_engine.RunFrame();
    const std::string kept = TempPath("desktop_kept.png");
    ASSERT_TRUE(m_desktop->WriteScreenshot(kept)) << "the last picture outlives the renderer";
    const PngImage png = PngImage::Load(kept);
    EXPECT_EQ(png.Width, kWidth);
    EXPECT_TRUE(Near(png.At(kWidth - 10, kHeight - 10), SdlTestScene::kSkyColor, kTolerance));
}

// Reverses the fixture's usual teardown, where m_desktop is declared after m_engine and so is
// destroyed first.
TEST_F(DesktopWindowTest, AnEngineDestroyedFirstUninstallsTheBackend) {
    m_desktop.reset();
    // Declared outside the block so that it outlives the engine created inside.
    std::unique_ptr<DesktopBackend> desktop;
    {
        Engine engine;
        desktop = DesktopBackend::Create(Options());
        ASSERT_NE(desktop, nullptr);
        SdlTestScene::Build();
        // These frames supply the picture that WriteScreenshot still has to deliver once the
        // engine is gone.
        engine.RunFrames(2);
    }
    EXPECT_FALSE(desktop->IsInstalled());
    EXPECT_EQ(desktop->Renderer(), nullptr);
    EXPECT_TRUE(desktop->WriteScreenshot(TempPath("desktop_after_engine.png")));
    EXPECT_TRUE(desktop->PumpEvents()) << "the window stays usable without an engine";
}

// The plug-in's alerts and confirms ask the player in the window while it is open; once it is closed they
// take the scripted answers again.
TEST_F(DesktopWindowTest, TheWindowShowsThePluginsMessageBoxesWhileItIsOpen) {
    // The plug-in object is shared by the whole process, so destroying the backend has to take its
    // hook out again.
    EXPECT_TRUE(NativePluginDesktop::Shared().HasMessageBoxHook());
    m_desktop.reset();
    EXPECT_FALSE(NativePluginDesktop::Shared().HasMessageBoxHook());
}

} // namespace
} // namespace platform::sdl

namespace platform::sdl {
namespace {

TEST(DesktopBackendWithoutDisplayTest, CreateFailsWithAWarningSoTheCallerCanFallBack) {
    const char* previous = std::getenv("DISPLAY");
    // Keeps a copy because setenv may invalidate the text that getenv returned; afterwards the old
    // pointer only tells whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("DISPLAY", ":65000", 1);
    // Forces the X11 driver, so SDL can't open a window through another one and make the creation
    // succeed.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    LogCapture log;
    EXPECT_EQ(DesktopBackend::Create(platform::testing::TestWindowOptions()), nullptr);
    EXPECT_TRUE(log.ContainsPrefix("cannot open a window: "));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "not an error: the program runs headless instead";
    unsetenv("SDL_VIDEODRIVER");
    // The environment belongs to the whole process, and later suites look for their X server in
    // DISPLAY. A variable that was unset before is unset again, not left empty.
    if (previous != nullptr) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

} // namespace
} // namespace platform::sdl
