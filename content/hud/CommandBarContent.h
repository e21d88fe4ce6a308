#pragma once

namespace platform {
class Transform;
}
class UICommand;

// The older building command bar and its button template. The game never shows it; it is kept so that the
// bar's operations stay whole.
struct CommandBarContent {
    static constexpr const char* kButtonTemplate = "CommandButton";

    static void RegisterTemplates();
    static UICommand* Create(platform::Transform* canvas);
};
