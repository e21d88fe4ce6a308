#pragma once

#include "platform/scene/Engine.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/sdl/SdlWindow.h"
#include "support/window/PngImage.h"
#include "support/window/ShotFolder.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbDisplay.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include <gtest/gtest.h>

namespace platform::testing {

// An 800 x 600 window without vertical sync, so frames never wait for a display refresh.
inline sdl::DesktopOptions TestWindowOptions() {
    sdl::DesktopOptions options;
    options.Title = "desktop backend test";
    options.Width = 800;
    options.Height = 600;
    options.VSync = false;
    return options;
}

// The desktop backend installed into a fresh engine (fixed frame time) on a real X server: the one in
// DISPLAY, else a private Xvfb for the suite. Skips when no X server can be had at all.
class DesktopWindowFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    // Software GL rounds and blends a little differently from the formulas; 8-bit steps add to that.
    static constexpr float kTolerance = 6.0f / 255.0f;

    static void SetUpTestSuite() {
        // No sound card in CI: the dummy driver still runs SDL's audio thread against the mixer.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        s_display = std::make_unique<XvfbDisplay>();
    }
    static void TearDownTestSuite() { s_display.reset(); }

    void SetUp() override {
        if (!s_display->Available()) {
            GTEST_SKIP() << "skipped, the windowed test needs an X server: " << s_display->Problem();
        }
        m_desktop = sdl::DesktopBackend::Create(Options());
        ASSERT_NE(m_desktop, nullptr) << "the X server is up but no window or GL context could be made";
        PinSystemLibraries();
        ASSERT_TRUE(m_desktop->IsInstalled());
    }

    static sdl::DesktopOptions Options() { return TestWindowOptions(); }

    // Where the test writes a picture of that file name: a folder of its own (ShotFolder).
    std::string TempPath(const std::string& name) const { return m_shots.Path(name); }

    // Runs the frames and decodes the screenshot of the last one.
    PngImage RenderAndCapture(int frames, const std::string& name) {
        m_engine.RunFrames(frames);
        const std::string path = TempPath(name);
        if (!m_desktop->WriteScreenshot(path)) {
            return {};
        }
        return PngImage::Load(path);
    }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    SDL_Event WindowEvent(SDL_WindowEventID id) const {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        event.window.windowID = m_desktop->Window().Id();
        return event;
    }

    static inline std::unique_ptr<XvfbDisplay> s_display;
    ShotFolder m_shots;
    Engine m_engine;
    std::unique_ptr<sdl::DesktopBackend> m_desktop;
};

} // namespace platform::testing
