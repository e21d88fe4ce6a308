#pragma once

#include "core/GameSlot.h"
#include "core/Vector2i.h"
#include "platform/input/ScriptedInput.h"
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
#include <vector>

namespace placement_test {

// The real game's scenes, headless, with a clock that moves with the frames, scripted input, preferences in
// memory, a temporary data folder and time servers that answer at once. Fingers are placed on tiles through
// the main camera as it stands in each frame, so a camera that glides does not move the finger's tile.
class PlacementScenario {
public:
    PlacementScenario();
    ~PlacementScenario();
    PlacementScenario(const PlacementScenario&) = delete;
    PlacementScenario& operator=(const PlacementScenario&) = delete;

    bool Boot();
    bool EnterSlot(GameSlot slot);
    bool LeaveToTitleScreen();
    bool IsSettled() const;

    void RunFrames(int count) { m_engine->RunFrames(count); }
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1200);
    // One finger down on each tile in turn for `framesPerTile` frames, then one frame without it.
    void Stroke(const std::vector<Vector2i>& tiles, int framesPerTile = 2);
    // One finger held on the tile for the frames, without the lift.
    void Hold(Vector2i tile, int frames);
    // A frame without fingers.
    void Lift() { RunFrames(1); }

    const platform::LogCapture& Log() const { return m_log; }
    const std::filesystem::path& DataDir() const { return m_dataDir; }

private:
    void FingerOn(Vector2i tile, int fingerId);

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
    int m_nextFinger = 100;
};

} // namespace placement_test
