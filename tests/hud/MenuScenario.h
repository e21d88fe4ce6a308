#pragma once

#include "core/GameSlot.h"
#include "platform/input/ScriptedInput.h"
#include "platform/math/Vector2.h"
#include "platform/net/DatagramExchange.h"
#include "platform/net/Network.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/storage/MemoryPreferences.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class UIMenu;

namespace platform {
class Component;
}

namespace menutest {

// The game's real scenes, headless, with scripted touches, preferences in memory, a data folder of its own
// and in-process time servers that answer with the device's time while online and fail while offline. The
// device clock moves 1/60 s per frame.
class MenuScenario {
public:
    MenuScenario();
    ~MenuScenario();
    MenuScenario(const MenuScenario&) = delete;
    MenuScenario& operator=(const MenuScenario&) = delete;

    platform::Engine& Engine() { return *m_engine; }
    platform::ScriptedInput& Script();
    platform::ManualDeviceClock& Clock() { return m_clock; }
    platform::LogCapture& Log() { return m_log; }
    const platform::LogCapture& Log() const { return m_log; }
    const std::filesystem::path& DataDir() const { return m_dataDir; }
    void SetOnline(bool online) { m_online = online; }

    // The boot scene, the splash and the title-screen session.
    bool Boot();
    void RunFrames(int count);
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1200);
    // Through the title screen's own handlers until the city of that slot runs (a new one skips the intro).
    bool EnterSlot(GameSlot slot);
    bool IsSettled() const;

    // The screen point at the centre of a UI object's rectangle.
    static platform::Vector2 ScreenCentre(const platform::Component& component);
    // A screen point that no dialog panel covers.
    static platform::Vector2 Corner() { return {20.0f, 360.0f}; }

private:
    std::filesystem::path m_dataDir;
    platform::ManualDeviceClock m_clock;
    platform::ScopedDeviceClock m_clockScope;
    platform::MemoryPreferences m_preferences;
    platform::ScriptedDatagramExchange m_timeServers;
    platform::ScopedDatagramExchange m_timeServersScope;
    platform::ScriptedHttpClient m_http;
    platform::ScopedHttpClient m_httpScope;
    platform::LogCapture m_log;
    std::unique_ptr<platform::Engine> m_engine;
    platform::ScriptedInput* m_input = nullptr;
    bool m_online = true;
};

} // namespace menutest
