#pragma once

#include "platform/scene/Engine.h"
#include "platform/sdl/DesktopBackend.h"
#include "support/window/ShotFolder.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbDisplay.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// A window size a windowed test runs at, named by its title.
struct WindowCase {
    const char* Title;
    int Width;
    int Height;
};

inline std::string WindowCaseName(const ::testing::TestParamInfo<WindowCase>& info) {
    return info.param.Title;
}

// A parameterised suite of windowed tests sharing one X display (DISPLAY, else a private Xvfb) and the dummy
// sound driver; each test starts with SKIP_WITHOUT_DISPLAY().
template <typename Param>
class XvfbSuite : public ::testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        s_display = std::make_unique<XvfbDisplay>();
    }
    static void TearDownTestSuite() { s_display.reset(); }

    // A window of the size without vertical sync or sound, its system libraries pinned; null when it fails.
    static std::unique_ptr<platform::sdl::DesktopBackend> OpenWindow(int width, int height) {
        platform::sdl::DesktopOptions options;
        options.Width = width;
        options.Height = height;
        options.VSync = false;
        options.Audio = false;
        auto desktop = platform::sdl::DesktopBackend::Create(options);
        if (desktop != nullptr) {
            PinSystemLibraries();
        }
        return desktop;
    }

    // Setting a scene up needs no pixels: until DrawFrames, the engine runs on the null renderer, still at
    // the window's size and DPI, so a test pays for drawing only the frames it looks at.
    static void StopDrawing(platform::sdl::DesktopBackend& desktop) { desktop.Uninstall(); }
    // Puts the window back into the engine and runs `frames` drawn frames; the screenshot then shows the
    // scene as it stands.
    static bool DrawFrames(platform::sdl::DesktopBackend& desktop, platform::Engine& engine, int frames = 2) {
        if (!desktop.Install(engine)) {
            return false;
        }
        engine.RunFrames(frames);
        StopDrawing(desktop);
        return true;
    }

    // Where the test writes a picture of that file name: a folder of its own (ShotFolder).
    std::string ShotPath(const std::string& name) const { return m_shots.Path(name); }

    static inline std::unique_ptr<XvfbDisplay> s_display;
    ShotFolder m_shots;
};

} // namespace platform::testing

#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!s_display->Available()) {                                                                           \
        GTEST_SKIP() << "skipped, the windowed test needs an X server: " << s_display->Problem();            \
    }
