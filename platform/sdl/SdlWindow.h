#pragma once

#include <memory>
#include <string>

#include <SDL.h>

namespace platform::sdl {

struct WindowSettings {
    std::string Title;
    int Width = 1280;
    int Height = 720;
    bool VSync = true;
    bool Resizable = true;
    bool Hidden = false;
    // Open within the display's usable area (turned or shrunk when the size does not fit it).
    bool FitDisplay = false;
};

// The SDL window and its OpenGL context: 3.3 core where the driver has it, else OpenGL ES 3.0. The
// context is current on the creating thread for the window's whole life.
class SdlWindow {
public:
    // Null (logged) when there is no display or no suitable context.
    static std::unique_ptr<SdlWindow> Create(const WindowSettings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return m_window; }
    Uint32 Id() const { return SDL_GetWindowID(m_window); }
    bool IsGles() const { return m_gles; }
    void Swap() { SDL_GL_SwapWindow(m_window); }
    // Whether a swap leaves the frame it showed in the back buffer, where it can still be read until the
    // next frame draws.
    bool SwapKeepsBackBuffer() const { return m_swapKeepsBackBuffer; }

    // Window size in points (what events report) and drawable size in pixels (what GL renders).
    void Size(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }
    void DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(m_window, &width, &height); }
    // Dots per inch of the window's display; 96 when SDL cannot tell.
    float Dpi() const;

private:
    SdlWindow() = default;
    bool CreateContext(const WindowSettings& settings, bool gles);

    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_gles = false;
    bool m_swapKeepsBackBuffer = false;
    bool m_videoStarted = false;
};

} // namespace platform::sdl
