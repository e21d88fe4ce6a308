#pragma once

#include "hud/UIMenu.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/window/PngImage.h"
#include "support/window/ScreenChecks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform::testing {

// In the screenshot at path, the dialog's panel lies inside the window and each text is drawn in the
// panel's ink.
inline void ExpectPanelWithReadableTexts(const std::string& path, const std::string& name,
                                         const UIMenu& dialog,
                                         const std::vector<const platform::Text*>& texts) {
    const PngImage image = PngImage::Load(path);
    ASSERT_FALSE(image.Empty());
    const platform::Transform* panel = dialog.GetTransform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Inside(image, ScreenRect(*panel->GetComponent<platform::RectTransform>()))) << name;
    for (const platform::Text* text : texts) {
        EXPECT_GT(CountNear(image, ScreenRect(*text), WindowInk::DarkText, 0.15f), 30)
            << name << ": '" << text->GetText() << "'";
    }
}

} // namespace platform::testing
