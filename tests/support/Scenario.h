#pragma once

#include "core/GameSlot.h"
#include "platform/input/ScriptedInput.h"
#include "platform/net/DatagramExchange.h"
#include "platform/net/Network.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/storage/MemoryPreferences.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Game;

namespace scenario {

// Starts the game's real scenes headless, as the program does, with a device clock that moves only with
// the frames (1/60 s each) or when told to, scripted input, preferences in memory, a data folder of its
// own, and time servers in the process that answer at once with the device's time (no network) while online.
// One scenario per test; runs that share a data folder model separate launches of the program.
class Scenario {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    struct Options {
        // Shared between launches when set; a fresh temporary folder otherwise.
        std::optional<std::filesystem::path> DataDir;
        // Device UTC time at start.
        platform::DateTime StartUtc =
            *platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
        // Preferences to start with (kept across launches by passing the same store).
        platform::MemoryPreferences* Preferences = nullptr;
        std::optional<bool> TestFeatures;
        // Every frame ends by waiting for the save writer, so a frame's save is on disk (and logged) when
        // the frame returns, as a test expects; off for tests of the writer's overlap with frames.
        bool SettleSavesEachFrame = true;
    };

    Scenario();
    explicit Scenario(Options options);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    platform::Engine& Engine() { return *m_engine; }
    platform::ScriptedInput& Input() { return *m_input; }
    platform::ManualDeviceClock& Clock() { return m_clock; }
    const platform::LogCapture& Log() const { return m_log; }
    platform::LogCapture& Log() { return m_log; }
    const std::filesystem::path& DataDir() const { return m_dataDir; }
    std::filesystem::path SlotFile(GameSlot slot) const;
    // The input script at the next frame to be sampled.
    platform::ScriptedInput& Script();

    void RunFrames(int count);
    // On by default: every frame moves the device clock by its frame time.
    void SetClockFollowsFrames(bool follows) { m_clockFollowsFrames = follows; }
    // The frame time from the next frame on (kFrameSeconds by default), for long waits that need no input;
    // the engine caps a frame at a third of a second.
    void SetFrameSeconds(double seconds);
    double FrameSeconds() const { return m_frameSeconds; }
    // Offline, every time server request fails.
    void SetOnline(bool online) { m_online = online; }
    // Runs one frame that starts by calling the function (as input handling would, inside the frame).
    void RunFrameCalling(const std::function<void()>& call);
    // Runs frames until the condition holds (checked before each frame); false after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1200);

    // The boot scene, the splash and the first title-screen session; false if it never comes up.
    bool Boot();
    // Through the title screen's own handlers, skipping the intro of a new city, until the city runs.
    bool EnterSlot(GameSlot slot);
    // Boots into slot 1 holding a city past its tutorial and waits until its whole HUD is up.
    bool EnterCityAfterTutorial();
    // The switch to the title screen that the inactivity and game-finished dialogs start.
    bool LeaveToTitleScreen();
    // Neither loading nor switching: the current session is up.
    bool IsSettled() const;
    static Game& TheGame();

    // Messages logged since the scenario started (or the last ClearLog), in order.
    std::vector<std::string> Messages() const { return m_log.Messages(); }
    int CountMessagesStartingWith(std::string_view prefix) const;
    void ClearLog() { m_log.Clear(); }

private:
    std::unique_ptr<test_support::TempFolder> m_ownedFolder;
    std::filesystem::path m_dataDir;
    platform::ManualDeviceClock m_clock;
    platform::ScopedDeviceClock m_clockScope;
    platform::MemoryPreferences m_ownPreferences;
    platform::ScriptedDatagramExchange m_timeServers;
    platform::ScopedDatagramExchange m_timeServersScope;
    platform::ScriptedHttpClient m_http;
    platform::ScopedHttpClient m_httpScope;
    platform::LogCapture m_log;
    std::unique_ptr<platform::Engine> m_engine;
    platform::ScriptedInput* m_input = nullptr;
    bool m_clockFollowsFrames = true;
    double m_frameSeconds = kFrameSeconds;
    bool m_online = true;
};

// The frame number of a session log line ending "(frame N, local time = ...)"; -1 without one.
int FrameOf(std::string_view message);

// A slot file of a level-1 city past its tutorial, where the clock and the inactivity timer run and no task
// starts for the next 12 hours.
void WriteCityAfterTutorial(const std::filesystem::path& file);

// Ends the running city's tutorial at once, keeping the new city's map, cards and coins: the whole HUD comes
// back at the next frame, the camera is the player's, and no task starts for the next 12 hours.
void LeaveTutorial();

} // namespace scenario
