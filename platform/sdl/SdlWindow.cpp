#include "platform/sdl/SdlWindow.h"

#include "platform/scene/Log.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/WindowFit.h"

#include <array>

#include <epoxy/gl.h>

namespace platform::sdl {

namespace {

constexpr float kUnknownDpi = 96.0f;

void SetContextAttributes(bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // Depth is tested off screen only: what draws into the window (the image effects' composite and the UI)
    // tests against the world's depth texture where it tests at all.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Whether the back buffer still holds the frame just swapped: true where a swap copies it to the window (as a
// software rasteriser's does), false where buffers take turns. Two distinct colours, each swapped and read
// back, tell the two apart; a swap that leaves a turned buffer holding the older colour fails the second.
bool ProbeSwapKeepsBackBuffer(SDL_Window* window) {
    constexpr std::array<std::array<GLubyte, 3>, 2> kColors{{{40, 90, 140}, {200, 150, 60}}};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bool kept = true;
    for (const auto& color : kColors) {
        glClearColor(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        std::array<GLubyte, 4> read{};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        kept = kept && read[0] == color[0] && read[1] == color[1] && read[2] == color[2];
    }
    while (glGetError() != GL_NO_ERROR) {
        kept = false;
    }
    return kept;
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const WindowSettings& settings) {
    // Fingers arrive as finger events and the mouse as mouse events; synthesised copies would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("cannot open a window: ") + SDL_GetError());
        QuitSdlWhenUnused();
        return nullptr;
    }
    window->m_videoStarted = true;
    if (!window->CreateContext(settings, false) && !window->CreateContext(settings, true)) {
        return nullptr;
    }
    if (SDL_GL_SetSwapInterval(settings.VSync ? 1 : 0) != 0 && settings.VSync) {
        Log::Info(std::string("no vertical sync: ") + SDL_GetError());
    }
    // Before the window shows, so that the probe's colours are never seen.
    window->m_swapKeepsBackBuffer = ProbeSwapKeepsBackBuffer(window->m_window);
    if (!settings.Hidden) {
        SDL_ShowWindow(window->m_window);
    }
    return window;
}

bool SdlWindow::CreateContext(const WindowSettings& settings, bool gles) {
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    SetContextAttributes(gles);
    // Shown only once the context exists, so a failed attempt never flashes a window.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (settings.Resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    WindowSize size{settings.Width, settings.Height};
    SDL_Rect usable{};
    if (settings.FitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        size = FitWindow(size, {usable.w, usable.h});
    }
    m_window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                size.Width, size.Height, flags);
    if (m_window == nullptr) {
        Log::Warning(std::string("cannot open a window: ") + SDL_GetError());
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context == nullptr) {
        Log::Info(std::string(gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") +
                  SDL_GetError());
        if (gles) {
            Log::Warning("cannot open a window: no OpenGL 3.3 or OpenGL ES 3.0 context");
        }
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    m_gles = gles;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("graphics: ") + (version != nullptr ? version : "?") + " on " +
              (renderer != nullptr ? renderer : "?"));
    return true;
}

SdlWindow::~SdlWindow() {
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        QuitSdlWhenUnused();
    }
}

float SdlWindow::Dpi() const {
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0.0f) {
        return kUnknownDpi;
    }
    return dpi;
}

} // namespace platform::sdl
