#include "platform/sdl/DesktopBackend.h"

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioMixer.h"
#include "platform/input/InputEventQueue.h"
#include "platform/input/InputSystem.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Log.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlInputMapper.h"
#include "platform/sdl/SdlInputSource.h"
#include "platform/sdl/SdlMessageBox.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UiSystem.h"

#include <chrono>
#include <thread>

namespace platform::sdl {

// Lives in the engine's services: when the engine goes first, the backend learns it is no longer installed.
class DesktopBackend::InstallGuard {
public:
    explicit InstallGuard(DesktopBackend* backend) : m_backend(backend) {}
    ~InstallGuard() {
        if (m_backend != nullptr) {
            m_backend->Detach();
        }
    }
    InstallGuard(const InstallGuard&) = delete;
    InstallGuard& operator=(const InstallGuard&) = delete;
    // Uninstall() calls this before it removes the guard; otherwise the guard's destructor would
    // run Detach() and null the pointers that the rest of Uninstall() still needs.
    void Disarm() { m_backend = nullptr; }

private:
    DesktopBackend* m_backend;
};

EngineOptions DesktopBackend::MakeEngineOptions(int targetFrameRate) {
    EngineOptions options;
    // Seconds from an arbitrary starting point: only differences between two readings mean
    // anything. A steady clock never jumps back when the system time is changed.
    options.RealTimeClock = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    options.Sleep = [](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    options.TargetFrameRate = targetFrameRate;
    return options;
}

std::unique_ptr<DesktopBackend> DesktopBackend::Create(const DesktopOptions& options) {
    WindowSettings settings;
    settings.Title = options.Title;
    settings.Width = options.Width;
    settings.Height = options.Height;
    settings.VSync = options.VSync;
    settings.Resizable = options.Resizable;
    settings.Hidden = options.Hidden;
    settings.FitDisplay = options.FitDisplay;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(settings);
    if (window == nullptr) {
        return nullptr;
    }
    std::unique_ptr<DesktopBackend> backend(new DesktopBackend(options, std::move(window)));
    // The result of Install() is not passed on, so a caller that needs the renderer asks
    // IsInstalled() on the backend it gets.
    if (Engine* engine = Engine::Current()) {
        backend->Install(*engine);
    }
    return backend;
}

// Members are built in the order the header declares them: the message box hook reads m_window and
// the mapper takes m_queue, so both must stay declared before their users. With no engine yet,
// UpdateScreen() only tells the mapper the window's size.
DesktopBackend::DesktopBackend(const DesktopOptions& options, std::unique_ptr<SdlWindow> window)
    : m_options(options), m_window(std::move(window)),
      m_messageBoxHook(std::make_unique<SdlMessageBoxHook>(m_window->Handle())),
      m_queue(std::make_shared<InputEventQueue>()), m_mapper(std::make_unique<SdlInputMapper>(m_queue)) {
    UpdateScreen();
}

DesktopBackend::~DesktopBackend() {
    Uninstall();
}

bool DesktopBackend::Install(Engine& engine) {
    // Installing again first undoes the previous installation, so a failure further down leaves
    // the backend uninstalled rather than on its old engine.
    Uninstall();
    RenderSystem* existing = engine.Services().Get<RenderSystem>();
    RenderSystem& render = existing != nullptr ? *existing : engine.Services().Emplace<RenderSystem>(engine);
    // The renderer's callbacks hold the bare window pointer, so the window has to outlive the
    // renderer. The destructor sees to this by uninstalling before the members are destroyed.
    SdlWindow* window = m_window.get();
    GlWindowOutput output{[window] { window->Swap(); },
                          [window](int& width, int& height) { window->DrawableSize(width, height); },
                          window->SwapKeepsBackBuffer()};
    std::unique_ptr<GlRenderBackend> renderer =
        GlRenderBackend::Create(engine, m_window->IsGles(), std::move(output), m_options.FrameTimings);
    if (renderer == nullptr) {
        Log::Error("cannot start the OpenGL renderer");
        return false;
    }
    // Set only once the renderer exists: a failed start leaves m_engine null, and IsInstalled()
    // reports that. The raw renderer pointer has to be taken before the move below empties the
    // unique_ptr.
    m_engine = &engine;
    m_renderer = renderer.get();
    render.SetBackend(std::move(renderer));
    engine.Services().Emplace<InstallGuard>(this);

    if (m_options.Input) {
        // The mapper writes to the same queue that this source is given. The callback captures
        // this backend, which is why Uninstall() takes the source out of the engine again.
        auto source = std::make_unique<SdlInputSource>(m_queue, [this] { PumpEvents(); });
        m_inputSource = source.get();
        InputSystem::Of(engine).SetSource(std::move(source));
    }
    if (m_options.Audio) {
        m_audioDevice = SdlAudioDevice::InstallInto(AudioSystem::Of(engine));
    }
    // The UI is drawn once the cameras are done, so it lies over their picture. The UiSystem is
    // looked up at each call, so it may be added after the installation.
    m_afterCameras = EventSubscription(render.AfterCameras(), [this] {
        if (UiSystem* ui = m_engine != nullptr ? m_engine->Services().Get<UiSystem>() : nullptr) {
            m_renderer->DrawUi(ui->BuildDrawList());
        }
    });
    // The constructor's call had no engine to inform; this one passes the screen size and DPI to
    // the RenderSystem.
    UpdateScreen();
    return true;
}

// Does nothing when not installed, so Install() and the destructor can call it unconditionally.
// The order matters: the guard is disarmed first, the UI handler that uses m_renderer is dropped
// next, and the picture and timings are read before the renderer is replaced.
void DesktopBackend::Uninstall() {
    if (m_engine == nullptr) {
        return;
    }
    Engine& engine = *m_engine;
    if (auto* guard = engine.Services().Get<InstallGuard>()) {
        guard->Disarm();
        engine.Services().Remove<InstallGuard>();
    }
    m_afterCameras.Reset();
    KeepLastPicture();
    LogFrameTimings();
    if (RenderSystem* render = engine.Services().Get<RenderSystem>();
        render != nullptr && m_renderer != nullptr && &render->Backend() == m_renderer) {
        render->SetBackend(std::make_unique<NullRenderBackend>());
    }
    if (InputSystem* input = engine.Services().Get<InputSystem>();
        input != nullptr && m_inputSource != nullptr && input->Source() == m_inputSource) {
        input->SetSource(nullptr);
    }
    if (AudioSystem* audio = engine.Services().Get<AudioSystem>();
        audio != nullptr && m_audioDevice != nullptr && &audio->Backend() == m_audioDevice) {
        audio->SetBackend(std::make_unique<NullAudioMixer>());
    }
    m_engine = nullptr;
    m_renderer = nullptr;
    m_inputSource = nullptr;
    m_audioDevice = nullptr;
}

void DesktopBackend::KeepLastPicture() {
    if (m_renderer == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> picture = m_renderer->ReadScreen(width, height);
    // An empty read keeps the earlier picture. Pixels and size change together, because
    // WriteScreenshot() passes them on as a set.
    if (!picture.empty()) {
        m_lastPicture = std::move(picture);
        m_lastWidth = width;
        m_lastHeight = height;
    }
}

void DesktopBackend::LogFrameTimings() {
    const GlFrameTimings* timings = m_renderer != nullptr ? m_renderer->Timings() : nullptr;
    if (timings != nullptr && timings->Frames() > 0) {
        Log::Info(timings->Report(m_renderer->ScreenWidth(), m_renderer->ScreenHeight()));
    }
}

// Runs from the guard's destructor while the engine is being torn down. Unlike Uninstall() it
// leaves the engine's systems alone and only forgets the pointers into them.
void DesktopBackend::Detach() {
    // The engine is going away and takes its backends with it; the renderer is still alive here.
    KeepLastPicture();
    LogFrameTimings();
    m_afterCameras.Reset();
    m_engine = nullptr;
    m_renderer = nullptr;
    m_inputSource = nullptr;
    m_audioDevice = nullptr;
}

// Drains the whole SDL queue, and the mapper sees each event, including those the window handler
// acted on. Once a close was requested the result stays false, as the flag is not reset.
bool DesktopBackend::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleWindowEvent(event);
        m_mapper->Handle(event);
    }
    return !m_closeRequested;
}

// The flag is set whatever QuitOnClose says, so a caller with its own quit path still sees
// PumpEvents() return false.
void DesktopBackend::CloseRequestedByUser() {
    m_closeRequested = true;
    if (m_options.QuitOnClose && m_engine != nullptr) {
        m_engine->RequestQuit();
    }
}

void DesktopBackend::HandleWindowEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        CloseRequestedByUser();
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        if (m_engine != nullptr) {
            m_engine->SetPaused(true);
        }
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        if (m_engine != nullptr) {
            m_engine->SetPaused(false);
        }
        return;
    case SDL_WINDOWEVENT:
        break;
    default:
        return;
    }
    // Events above this point concern the whole application; from here on, those of other windows
    // are ignored.
    if (event.window.windowID != m_window->Id()) {
        return;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        UpdateScreen();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_mapper->CancelFingers();
        if (m_engine != nullptr) {
            m_engine->SetFocus(false);
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (m_engine != nullptr) {
            m_engine->SetFocus(true);
        }
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        m_minimized = true;
        if (m_engine != nullptr) {
            m_engine->SetPaused(true);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // SDL also reports a restore when a maximised window returns to normal size. Only a window
        // that was minimised lifts the pause, so un-maximising does not resume an engine paused
        // for another reason. Going straight from minimised to maximised counts as coming back
        // too.
        if (m_minimized && m_engine != nullptr) {
            m_engine->SetPaused(false);
        }
        m_minimized = false;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        CloseRequestedByUser();
        break;
    default:
        break;
    }
}

// Passes on both sizes because they differ on high-DPI screens: a 1280 x 720 window at double
// density has a 2560 x 1440 drawable. The mapper is updated even without an engine, while the
// RenderSystem gets only the drawable size.
void DesktopBackend::UpdateScreen() {
    int width = 0;
    int height = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    m_window->Size(width, height);
    m_window->DrawableSize(drawableWidth, drawableHeight);
    m_mapper->SetWindowSize(width, height, drawableWidth, drawableHeight);
    if (m_engine == nullptr) {
        return;
    }
    RenderSystem* render = m_engine->Services().Get<RenderSystem>();
    if (render == nullptr) {
        return;
    }
    // A minimised window can report 0 x 0; keep rendering at the last real size.
    if (drawableWidth > 0 && drawableHeight > 0) {
        render->SetScreenSize(drawableWidth, drawableHeight);
    }
    render->SetScreenDpi(m_window->Dpi());
}

void DesktopBackend::RequestScreenshot(const std::string& path) {
    // Without an engine there is no next frame to wait for, so the kept picture is written at
    // once.
    if (m_engine == nullptr) {
        WriteScreenshot(path);
        return;
    }
    if (RenderSystem* render = m_engine->Services().Get<RenderSystem>()) {
        render->RequestScreenshot(path);
    }
}

// Prefers the live renderer; after Uninstall() or Detach() it falls back on the copy made by
// KeepLastPicture().
bool DesktopBackend::WriteScreenshot(const std::string& path) {
    if (m_renderer != nullptr) {
        return m_renderer->SaveScreenshot(path);
    }
    if (m_lastPicture.empty()) {
        Log::Error("cannot write the screenshot " + path + ": nothing has been drawn yet");
        return false;
    }
    return WritePng(path, m_lastWidth, m_lastHeight, m_lastPicture);
}

} // namespace platform::sdl
