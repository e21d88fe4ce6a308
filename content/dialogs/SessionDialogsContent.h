#pragma once

namespace platform {
class Transform;
}

class DialogGameFinished;
class DialogInactiveQuit;
class DialogOptions;

// The dialogs that end or pause play: the end of the game, the inactivity countdown and the options.
struct SessionDialogsContent {
    static DialogGameFinished* CreateGameFinished(platform::Transform* canvas);
    static DialogInactiveQuit* CreateInactiveQuit(platform::Transform* canvas);
    static DialogOptions* CreateOptions(platform::Transform* canvas);
};
