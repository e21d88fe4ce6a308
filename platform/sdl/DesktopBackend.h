#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

namespace platform {
class InputEventQueue;
} // namespace platform

namespace platform::sdl {

class GlRenderBackend;
class SdlInputMapper;
class SdlMessageBoxHook;
class SdlWindow;

struct DesktopOptions {
    std::string Title = "citybuilder";
    // Window size in points; the picture is rendered at the drawable size (larger on high-DPI screens).
    int Width = 1280;
    int Height = 720;
    bool VSync = true;
    bool Resizable = true;
    bool Hidden = false;
    // Open within the display's usable area rather than at exactly Width x Height.
    bool FitDisplay = false;
    bool Audio = true;
    // Off leaves the engine's own input source in place (a scripted run that only draws some frames); the
    // window's events are then handled only by PumpEvents().
    bool Input = true;
    // Closing the window requests the engine's quit. Turn off when the caller runs its own quit path on
    // PumpEvents() returning false.
    bool QuitOnClose = true;
    // Measure each pass of every GL frame and log the averages of every 120 frames and, when the backend is
    // uninstalled, of the whole run. Slows the frame a little: the passes wait for each other.
    bool FrameTimings = false;
};

// The desktop backend: an SDL window with an OpenGL renderer for the world and the UI, the window's
// mouse, keyboard and touch input, an SDL audio device (the null mixer when there is none) and
// screenshots. Window events reach the engine: focus changes call SetFocus, minimising and going to the
// background call SetPaused, closing quits.
//
//     platform::Engine engine(platform::sdl::DesktopBackend::MakeEngineOptions());
//     auto desktop = platform::sdl::DesktopBackend::Create({});   // installs into the current engine
//     engine.Run();
class DesktopBackend {
public:
    // A real-time clock and a sleeping wait, for an engine paced at the target frame rate.
    static EngineOptions MakeEngineOptions(int targetFrameRate = 60);

    // Opens the window; installs into the current engine when there is one. Null (logged) when no window or
    // GL context can be had.
    static std::unique_ptr<DesktopBackend> Create(const DesktopOptions& options);
    // Uninstalls, then closes the window.
    ~DesktopBackend();
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Sets the engine's renderer, input source, audio device, screen size and DPI. False (logged) when the
    // renderer cannot be built; the engine keeps its null backends then.
    bool Install(Engine& engine);
    // Gives the engine back its null backends and frees the GPU objects. Keeps a copy of the last picture.
    void Uninstall();
    bool IsInstalled() const { return m_engine != nullptr; }

    // Handles waiting window events (the input source also does, at the start of every frame). False once
    // the window has been closed.
    bool PumpEvents();
    bool CloseRequested() const { return m_closeRequested; }

    // Written after the next presented frame.
    void RequestScreenshot(const std::string& path);
    // Writes the last presented picture now; false (logged) when there is none.
    bool WriteScreenshot(const std::string& path);

    SdlWindow& Window() { return *m_window; }
    // Null while not installed.
    GlRenderBackend* Renderer() const { return m_renderer; }
    InputEventQueue& InputQueue() { return *m_queue; }
    SdlInputMapper& Mapper() { return *m_mapper; }

private:
    class InstallGuard;

    DesktopBackend(const DesktopOptions& options, std::unique_ptr<SdlWindow> window);
    void HandleWindowEvent(const SDL_Event& event);
    void UpdateScreen();
    void CloseRequestedByUser();
    void KeepLastPicture();
    void LogFrameTimings();
    void Detach();

    DesktopOptions m_options;
    std::unique_ptr<SdlWindow> m_window;
    // The plug-in's alerts and confirms ask the player over this window while it is open.
    std::unique_ptr<SdlMessageBoxHook> m_messageBoxHook;
    std::shared_ptr<InputEventQueue> m_queue;
    std::unique_ptr<SdlInputMapper> m_mapper;
    Engine* m_engine = nullptr;
    GlRenderBackend* m_renderer = nullptr;
    const void* m_inputSource = nullptr;
    const void* m_audioDevice = nullptr;
    EventSubscription m_afterCameras;
    bool m_closeRequested = false;
    bool m_minimized = false;
    std::vector<std::uint8_t> m_lastPicture;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};

} // namespace platform::sdl
