#pragma once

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

    static inline std::unique_ptr<XvfbDisplay> s_display;
};

} // namespace platform::testing

#define SKIP_WITHOUT_DISPLAY()                                                                               \
    if (!s_display->Available()) {                                                                           \
        GTEST_SKIP() << "skipped, the windowed test needs an X server: " << s_display->Problem();            \
    }
