#include "platform/sdl/DesktopBackend.h"

#include "app/AppBackend.h"
#include "platform/scene/Log.h"
#include "platform/sdl/VideoDriverCheck.h"

namespace {

// The SDL window with its GL renderer, input and audio. Closing the window ends the program through the
// program's own quit path (PumpEvents turns false), so the city is saved as on any other quit.
class DesktopAppBackend : public AppBackend {
public:
    explicit DesktopAppBackend(bool frameTimings) : m_frameTimings(frameTimings) {}

    const char* Name() const override { return "desktop"; }

    platform::EngineOptions EngineOptions() const override {
        return platform::sdl::DesktopBackend::MakeEngineOptions();
    }

    bool Start(platform::Engine& engine) override {
        platform::sdl::DesktopOptions options;
        options.QuitOnClose = false;
        options.FitDisplay = true;
        options.FrameTimings = m_frameTimings;
        m_desktop = platform::sdl::DesktopBackend::Create(options);
        if (!m_desktop)
            return false;
        return m_desktop->IsInstalled() || m_desktop->Install(engine);
    }

    bool PumpEvents() override { return m_desktop && m_desktop->PumpEvents(); }

    void Stop() override { m_desktop.reset(); }

    bool WriteScreenshot(const std::string& path) override {
        return m_desktop && m_desktop->WriteScreenshot(path);
    }

private:
    bool m_frameTimings;
    std::unique_ptr<platform::sdl::DesktopBackend> m_desktop;
};

} // namespace

std::unique_ptr<AppBackend> MakeDesktopBackend(bool frameTimings) {
    return std::make_unique<DesktopAppBackend>(frameTimings);
}

std::string UnseenDesktopVideoDriver() {
    return platform::sdl::UnseenVideoDriver();
}
