#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/GameSettings.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "map/Map.h"
#include "platform/net/DatagramExchange.h"
#include "platform/net/Network.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/text/EnumNames.h"
#include "render/CameraController.h"
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kRoadTarget = 3000;
constexpr int kPropTarget = 3000;

// The game's real scenes, headless, with a clock that moves with the frames and time servers in the
// process, entered into a new city and filled with roads and road props through the map's restore path.
class FilledCity {
public:
    FilledCity()
        : m_clock(*platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)),
          m_clockScope(m_clock), m_timeServers([this](const platform::DatagramRequest& request) {
              const auto reply = CloudTimeSntp::BuildReply(request.Payload, m_clock.UtcNow());
              return platform::Result<std::vector<std::uint8_t>>(
                  std::vector<std::uint8_t>(reply.begin(), reply.end()));
          }),
          m_timeServersScope(m_timeServers), m_httpScope(m_http) {
        platform::Log::SetConsoleEnabled(std::getenv("BENCH_LOG") != nullptr);
        // BENCH_CITY_DIR keeps the filled city's slot there, to look at it in the window.
        const char* keep = std::getenv("BENCH_CITY_DIR");
        m_keepDataDir = keep != nullptr;
        m_dataDir = m_keepDataDir ? std::filesystem::path(keep)
                                  : std::filesystem::temp_directory_path() /
                                        ("bench_city_frame_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dataDir);
        CloudTime::ResetSettings();
        CloudTime::SetServerList({"time.bench.test"});
        CloudTime::SetAttemptRunner([](std::function<void()> job) { job(); });
        platform::Paths::SetPersistentDataPath(m_dataDir.string());
        platform::PlayerPrefs::SetStore(&m_preferences);
        Utils::SetStartUpSeed(1234u);
        GameSettings::ResetToDefaults();
        m_engine = std::make_unique<platform::Engine>();
        m_engine->AddFrameHook(platform::FramePhase::EndOfFrame,
                               [this] { m_clock.AdvanceSeconds(kFrameSeconds); });
        GameScenes::Register();
        platform::SceneManager::LoadScene(GameScenes::kBootScene);
        m_ready = EnterCity() && Fill();
        // Let the restored city settle: road refreshes, fades and the first saves.
        m_engine->RunFrames(300);
        if (m_ready && m_keepDataDir) {
            Game::State.ProcessSave(true);
        }
    }

    ~FilledCity() {
        m_engine.reset();
        platform::PlayerPrefs::SetStore(nullptr);
        platform::Paths::SetPersistentDataPath("");
        Utils::SetStartUpSeed(std::nullopt);
        CloudTime::ResetSettings();
        if (!m_keepDataDir) {
            std::error_code ignored;
            std::filesystem::remove_all(m_dataDir, ignored);
        }
        platform::Log::SetConsoleEnabled(true);
    }

    bool Ready() const { return m_ready; }
    platform::Engine& Engine() { return *m_engine; }
    int Roads() const { return m_roads; }
    int Props() const { return m_props; }

private:
    bool RunUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 1200; ++frame) {
            if (condition()) {
                return true;
            }
            m_engine->RunFrame();
        }
        return condition();
    }

    static bool Settled() {
        return Game::Instance != nullptr && Game::Instance->Touch() != nullptr &&
               !Game::Instance->IsLoading();
    }

    bool EnterCity() {
        if (!RunUntil([] { return Settled() && Game::State.IsTitleScreen(); })) {
            return false;
        }
        auto* entry = platform::GameObject::Create("BenchSlotEntry")->AddComponent<SlotAutoEntry>();
        entry->m_slot = GameSlot::User1;
        const platform::Ref<SlotAutoEntry> ref(entry);
        const bool entered = RunUntil([&] { return ref && ref->HasEntered() && Settled(); });
        if (ref) {
            platform::DestroyImmediate(ref->GetGameObject());
        }
        return entered;
    }

    // Roads on every free tile of the game grid, a prop on every road of the play grid.
    bool Fill() {
        Map* map = Map::Instance;
        if (map == nullptr) {
            return false;
        }
        Map::Snapshot snapshot;
        snapshot.Roads.emplace();
        snapshot.Gizmos.emplace();
        int64_t spawnId = map->GetNextSpawnId() + 1000;
        for (int y = 0; y < map->m_fullGridSize.y && m_roads < kRoadTarget; ++y) {
            for (int x = 0; x < map->m_fullGridSize.x && m_roads < kRoadTarget; ++x) {
                const Vector2i tile{x, y};
                if (!map->IsInGameGrid(tile) || !map->IsVacant(tile)) {
                    continue;
                }
                snapshot.Roads->push_back({spawnId++, tile});
                ++m_roads;
                if (map->IsInPlayGrid(tile) && m_props < kPropTarget) {
                    const auto type =
                        static_cast<EntityType>(static_cast<int>(EntityType::Gizmo1) + m_props % 6);
                    snapshot.Gizmos->push_back({spawnId++, platform::EnumToString(type), tile, 0});
                    ++m_props;
                }
            }
        }
        map->Restore(&snapshot);
        return true;
    }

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
    bool m_ready = false;
    int m_roads = 0;
    int m_props = 0;
};

void SetCityCounters(benchmark::State& state, const FilledCity& city) {
    state.counters["roads"] = city.Roads();
    state.counters["props"] = city.Props();
    state.counters["renderers"] = static_cast<double>(platform::RenderSystem::Get().RendererCount());
    state.counters["draws"] = platform::RenderSystem::Get().NullBackend()->DrawCount();
}

// A steady frame of the filled city: nothing changes but the clock.
void BM_FilledCityFrame(benchmark::State& state) {
    FilledCity city;
    if (!city.Ready()) {
        state.SkipWithError("the city did not come up");
        return;
    }
    for (auto _ : state) {
        city.Engine().RunFrame();
    }
    SetCityCounters(state, city);
}
BENCHMARK(BM_FilledCityFrame)->Unit(benchmark::kMillisecond);

// The same frame while the camera turns: every frame culls and sorts the city from scratch.
void BM_FilledCityFrameTurning(benchmark::State& state) {
    FilledCity city;
    CameraController* controller = CameraController::Instance;
    if (!city.Ready() || controller == nullptr) {
        state.SkipWithError("the city did not come up");
        return;
    }
    const float start = controller->Yaw();
    int frame = 0;
    for (auto _ : state) {
        controller->SetYaw(start + static_cast<float>(frame++ % 240) * 0.05f);
        city.Engine().RunFrame();
    }
    SetCityCounters(state, city);
}
BENCHMARK(BM_FilledCityFrameTurning)->Unit(benchmark::kMillisecond);

} // namespace
