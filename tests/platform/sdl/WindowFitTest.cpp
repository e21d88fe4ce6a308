/*
 * Checks over a table of display areas that FitWindow keeps a size that fits, turns it for a
 * portrait area, shrinks it in proportion and leaves it alone when the area is unknown.
 */
#include "platform/sdl/WindowFit.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

TEST(WindowFitTest, AWindowOpensWithinTheDisplaysUsableArea) {
    struct Case {
        const char* Name;
        WindowSize Wanted;
        WindowSize Usable;
        WindowSize Expected;
    };
    // Shrunk sides round down: 1280 * 680 / 720 is 1208.9 and gives 1208, while 720 * 1232 / 1280
    // is exactly 693.
    const Case cases[] = {
        {"fits as wanted", {1280, 720}, {1920, 1080}, {1280, 720}},
        {"exactly the area", {1280, 720}, {1280, 720}, {1280, 720}},
        {"a portrait screen turns it", {1280, 720}, {720, 1280}, {720, 1280}},
        {"a portrait screen with a panel turns and shrinks it", {1280, 720}, {720, 1232}, {693, 1232}},
        {"a small landscape screen shrinks it", {1280, 720}, {1024, 600}, {1024, 576}},
        {"a landscape screen under a taskbar shrinks it", {1280, 720}, {1280, 680}, {1208, 680}},
        {"unknown area", {1280, 720}, {0, 0}, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const WindowSize fitted = FitWindow(c.Wanted, c.Usable);
        EXPECT_EQ(fitted.Width, c.Expected.Width);
        EXPECT_EQ(fitted.Height, c.Expected.Height);
        // An area of 0 means unknown and sets no limit, so the size is then compared with itself.
        EXPECT_LE(fitted.Width, c.Usable.Width > 0 ? c.Usable.Width : fitted.Width);
        EXPECT_LE(fitted.Height, c.Usable.Height > 0 ? c.Usable.Height : fitted.Height);
    }
}

} // namespace
} // namespace platform::sdl
