#pragma once

#include "platform/scene/Engine.h"

#include <memory>
#include <string>

// What the program runs the engine on: the headless loop (null renderer and audio, fixed frame time,
// scripted input) or a desktop window. The program only talks to this, so the window plugs in without
// touching the rest of start-up.
class AppBackend {
public:
    virtual ~AppBackend() = default;

    virtual const char* Name() const = 0;
    // Options of the engine the backend drives (frame clock, sleeping).
    virtual platform::EngineOptions EngineOptions() const = 0;
    // Installs input, rendering and audio on the engine; false when the backend cannot start.
    virtual bool Start(platform::Engine& engine) = 0;
    // Once per frame, before the frame runs: false when the user closed the program.
    virtual bool PumpEvents() { return true; }
    virtual void Stop() {}
    // A PNG of the last frame; false (with a logged reason) when it cannot be written.
    virtual bool WriteScreenshot(const std::string& path) {
        (void)path;
        return false;
    }
};

std::unique_ptr<AppBackend> MakeHeadlessBackend();
// Null while the program is built without the desktop backend. `frameTimings`: log each render pass's cost.
std::unique_ptr<AppBackend> MakeDesktopBackend(bool frameTimings = false);
// The video driver the desktop backend would run on when it shows nothing on a screen (SDL's fallback on a
// machine without a display, unless the user chose it); empty otherwise.
std::string UnseenDesktopVideoDriver();
