/*
 * Static front for the render system's screen settings; it keeps no state itself. Reads use Find
 * and fall back to the default constants when there is no system, while the setters and Resized go
 * through Get.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderSystem.h"

namespace platform {

int Screen::Width() {
    const RenderSystem* system = RenderSystem::Find();
    // Without a system this reports 1280.
    return system != nullptr ? system->ScreenWidth() : kDefaultWidth;
}

int Screen::Height() {
    const RenderSystem* system = RenderSystem::Find();
    return system != nullptr ? system->ScreenHeight() : kDefaultHeight;
}

float Screen::Dpi() {
    const RenderSystem* system = RenderSystem::Find();
    return system != nullptr ? system->ScreenDpi() : kDefaultDpi;
}

void Screen::SetResolution(int width, int height) {
    RenderSystem::Get().SetScreenSize(width, height);
}

void Screen::SetDpi(float dpi) {
    RenderSystem::Get().SetScreenDpi(dpi);
}

Event<int, int>& Screen::Resized() {
    return RenderSystem::Get().ScreenResized();
}

} // namespace platform
