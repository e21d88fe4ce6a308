#pragma once

#include "platform/sdl/DesktopBackend.h"
#include "support/window/SystemLibraryLeaks.h"
#include "support/window/XvfbDisplay.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace platform::testing {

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

    static inline std::unique_ptr<XvfbDisplay> s_display;
};

} // namespace platform::testing

#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!s_display->Available()) {                                                                           \
        GTEST_SKIP() << "skipped, the windowed test needs an X server: " << s_display->Problem();            \
    }
