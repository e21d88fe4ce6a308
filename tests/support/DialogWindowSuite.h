#pragma once

#include "hud/UIMenu.h"
#include "platform/sdl/DesktopBackend.h"
#include "platform/ui/Text.h"
#include "support/MenuScenario.h"
#include "support/window/DialogChecks.h"
#include "support/window/XvfbSuite.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Windowed dialog tests at the suite's window sizes: a window and a game scenario per test, and the look
// check of a dialog as it stands on screen.
class DialogWindowSuite : public platform::testing::XvfbSuite<platform::testing::WindowCase> {
protected:
    // Draws a few frames, writes the screenshot to `<temp>/<name>-<window>.png` (into `path` too) and checks
    // that the dialog's panel lies inside the window and each text is drawn in the panel's ink.
    void CheckDialog(const std::string& name, const UIMenu& dialog,
                     const std::vector<const platform::Text*>& texts, std::string* path = nullptr) {
        ASSERT_TRUE(DrawFrames(*desktop, scenario.Engine(), 2));
        const std::string written = ShotPath(name + "-" + GetParam().Title + ".png");
        ASSERT_TRUE(desktop->WriteScreenshot(written));
        platform::testing::ExpectPanelWithReadableTexts(written, name, dialog, texts);
        if (path != nullptr) {
            *path = written;
        }
    }

    std::unique_ptr<platform::sdl::DesktopBackend> desktop;
    menutest::MenuScenario scenario;
};
