#pragma once

#include "platform/net/DatagramExchange.h"
#include "platform/net/Network.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/storage/MemoryPreferences.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;

// The game's real scenes, headless and offline: a clock that moves with the frames, time servers and an
// HTTP client in the process, preferences in memory and the save data in its own folder. Booting starts
// on construction; everything is put back on destruction. BENCH_LOG=1 shows the log.
class BenchGame {
public:
    // A folder of its own under the temp directory, named `prefix` and the process id.
    static std::filesystem::path TempDataDir(const std::string& prefix);

    // A slot 1 left in `dataDir` by an earlier run is removed first; `keepDataDir` leaves the folder
    // behind afterwards.
    BenchGame(std::filesystem::path dataDir, bool keepDataDir);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    platform::Engine& Engine() { return *m_engine; }
    // Frames run by RunUntil so far.
    int FramesRun() const { return m_framesRun; }
    void AdvanceClock(double seconds) { m_clock.AdvanceSeconds(seconds); }

    // Frames until the condition holds, at most `frames`; whether it held.
    bool RunUntil(const std::function<bool()>& condition, int frames = 1200);
    // A game is up, with its touch input, and not loading.
    static bool Settled();
    // Until the boot reaches the title screen.
    bool ReachTitle();
    // From the title screen into slot 1's city, through the game's own slot entry.
    bool EnterCity();

private:
    platform::ManualDeviceClock m_clock;
    platform::ScopedDeviceClock m_clockScope;
    platform::ScriptedDatagramExchange m_timeServers;
    platform::ScopedDatagramExchange m_timeServersScope;
    platform::ScriptedHttpClient m_http;
    platform::ScopedHttpClient m_httpScope;
    platform::MemoryPreferences m_preferences;
    std::filesystem::path m_dataDir;
    bool m_keepDataDir = false;
    std::unique_ptr<platform::Engine> m_engine;
    int m_framesRun = 0;
};

} // namespace bench
