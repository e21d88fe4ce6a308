#pragma once

#include "platform/device/NativePluginDesktop.h"

#include <optional>
#include <vector>

#include <SDL.h>

namespace platform::sdl {

// The native plug-in's message boxes as SDL message boxes over the window.
class SdlMessageBox {
public:
    // The buttons in order, each with its index as id: the first answers the return key, the last the escape
    // key (the reject of a confirm). They point into the box's texts.
    static std::vector<SDL_MessageBoxButtonData> Buttons(const NativeMessageBox& box);
    // The index of the button pressed; nothing when the box was closed or could not be shown (logged).
    static std::optional<int> Show(SDL_Window* parent, const NativeMessageBox& box);
};

// While it lives, the shared desktop plug-in shows its boxes over the window.
class SdlMessageBoxHook {
public:
    explicit SdlMessageBoxHook(SDL_Window* parent);
    ~SdlMessageBoxHook();
    SdlMessageBoxHook(const SdlMessageBoxHook&) = delete;
    SdlMessageBoxHook& operator=(const SdlMessageBoxHook&) = delete;
};

} // namespace platform::sdl
