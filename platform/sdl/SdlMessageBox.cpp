/*
 * Shows the native plug-in's message boxes through SDL's modal message box call. Buttons gives
 * each button its list index as id, Show hands them to SDL and returns the id that comes back, and
 * a live hook object routes the shared desktop plug-in's boxes to Show.
 */
#include "platform/sdl/SdlMessageBox.h"

#include "platform/scene/Log.h"

#include <string>

namespace platform::sdl {

std::vector<SDL_MessageBoxButtonData> SdlMessageBox::Buttons(const NativeMessageBox& box) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    const int count = static_cast<int>(box.Buttons.size());
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        // A lone button is both first and last, so it gets both flags and answers either key.
        if (i == 0) {
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (i == count - 1) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        buttons.push_back({flags, i, box.Buttons[static_cast<size_t>(i)].c_str()});
    }
    return buttons;
}

std::optional<int> SdlMessageBox::Show(SDL_Window* parent, const NativeMessageBox& box) {
    const std::vector<SDL_MessageBoxButtonData> buttons = Buttons(box);
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION,
                                  parent,
                                  box.Title.c_str(),
                                  box.Message.c_str(),
                                  static_cast<int>(buttons.size()),
                                  buttons.data(),
                                  nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        Log::Warning(std::string("cannot show a message box: ") + SDL_GetError());
        return std::nullopt;
    }
    // SDL reports -1 when the box is dismissed without a button; the range check lets a caller
    // index box.Buttons with any result it gets.
    if (pressed < 0 || pressed >= static_cast<int>(buttons.size())) {
        return std::nullopt;
    }
    return pressed;
}

SdlMessageBoxHook::SdlMessageBoxHook(SDL_Window* parent) {
    // The callback keeps the raw window pointer, so the window must outlive this object.
    NativePluginDesktop::Shared().SetMessageBoxHook(
        [parent](const NativeMessageBox& box) { return SdlMessageBox::Show(parent, box); });
}

SdlMessageBoxHook::~SdlMessageBoxHook() {
    NativePluginDesktop::Shared().SetMessageBoxHook(nullptr);
}

} // namespace platform::sdl
