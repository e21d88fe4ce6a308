// The frames of the two small scenes a player sees most: the title city and a new city. Each prints its
// counts, so a change of content that makes the scene smaller shows next to the figure.
#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/GameSettings.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "map/Gizmo.h"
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
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Below these the scene is not the one the figures were taken on.
constexpr int kMinTitleRenderers = 400;
constexpr int kMinNewCityRoads = 70;
constexpr int kMinNewCityRenderers = 250;

enum class Scene { Title, NewCity };

// The game's real scenes, headless, with a clock that moves with the frames and time servers in the
// process; stopped at the title or entered into a new city.
class SmallScene {
public:
    explicit SmallScene(Scene scene)
        : m_clock(*platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)),
          m_clockScope(m_clock), m_timeServers([this](const platform::DatagramRequest& request) {
              const auto reply = CloudTimeSntp::BuildReply(request.Payload, m_clock.UtcNow());
              return platform::Result<std::vector<std::uint8_t>>(
                  std::vector<std::uint8_t>(reply.begin(), reply.end()));
          }),
          m_timeServersScope(m_timeServers), m_httpScope(m_http) {
        platform::Log::SetConsoleEnabled(std::getenv("BENCH_LOG") != nullptr);
        m_dataDir =
            std::filesystem::temp_directory_path() / ("bench_small_city_" + std::to_string(::getpid()));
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
        m_ready = RunUntil([] { return Settled() && Game::State.IsTitleScreen(); });
        if (m_ready && scene == Scene::NewCity) {
            m_ready = EnterCity();
        }
        m_engine->RunFrames(300);
    }

    ~SmallScene() {
        m_engine.reset();
        platform::PlayerPrefs::SetStore(nullptr);
        platform::Paths::SetPersistentDataPath("");
        Utils::SetStartUpSeed(std::nullopt);
        CloudTime::ResetSettings();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        platform::Log::SetConsoleEnabled(true);
    }

    bool Ready() const { return m_ready; }
    platform::Engine& Engine() { return *m_engine; }

private:
    static bool Settled() {
        return Game::Instance != nullptr && Game::Instance->Touch() != nullptr &&
               !Game::Instance->IsLoading();
    }

    bool RunUntil(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 1200; ++frame) {
            if (condition()) {
                return true;
            }
            m_engine->RunFrame();
        }
        return condition();
    }

    bool EnterCity() {
        auto* entry = platform::GameObject::Create("BenchSlotEntry")->AddComponent<SlotAutoEntry>();
        entry->m_slot = GameSlot::User1;
        const platform::Ref<SlotAutoEntry> ref(entry);
        const bool entered = RunUntil([&] { return ref && ref->HasEntered() && Settled(); });
        if (ref) {
            platform::DestroyImmediate(ref->GetGameObject());
        }
        return entered;
    }

    platform::ManualDeviceClock m_clock;
    platform::ScopedDeviceClock m_clockScope;
    platform::ScriptedDatagramExchange m_timeServers;
    platform::ScopedDatagramExchange m_timeServersScope;
    platform::ScriptedHttpClient m_http;
    platform::ScopedHttpClient m_httpScope;
    platform::MemoryPreferences m_preferences;
    std::filesystem::path m_dataDir;
    std::unique_ptr<platform::Engine> m_engine;
    bool m_ready = false;
};

struct SceneCounts {
    int Buildings = 0;
    int Roads = 0;
    int Props = 0;
    int Renderers = 0;
    int Draws = 0;
};

SceneCounts CountScene() {
    SceneCounts counts;
    if (Map* map = Map::Instance) {
        counts.Buildings = map->GetBuildingCount();
        counts.Roads = static_cast<int>(map->AllRoads().size());
    }
    counts.Props = static_cast<int>(platform::FindObjectsOfType<Gizmo>().size());
    counts.Renderers = static_cast<int>(platform::RenderSystem::Get().RendererCount());
    counts.Draws = static_cast<int>(platform::RenderSystem::Get().NullBackend()->DrawCount());
    return counts;
}

void ReportCounts(benchmark::State& state, const SceneCounts& counts) {
    state.counters["buildings"] = counts.Buildings;
    state.counters["roads"] = counts.Roads;
    state.counters["props"] = counts.Props;
    state.counters["renderers"] = counts.Renderers;
    state.counters["draws"] = counts.Draws;
}

void RunSceneFrames(benchmark::State& state, Scene scene) {
    SmallScene city(scene);
    if (!city.Ready()) {
        state.SkipWithError("the scene did not come up");
        return;
    }
    const SceneCounts counts = CountScene();
    const bool small = scene == Scene::Title
                           ? counts.Renderers < kMinTitleRenderers
                           : counts.Roads < kMinNewCityRoads || counts.Renderers < kMinNewCityRenderers;
    if (small) {
        ReportCounts(state, counts);
        state.SkipWithError("the scene is smaller than this benchmark's header states");
        return;
    }
    for (auto _ : state) {
        city.Engine().RunFrame();
    }
    ReportCounts(state, CountScene());
}

// A steady title frame: the title city behind the title screen.
void BM_TitleFrame(benchmark::State& state) {
    RunSceneFrames(state, Scene::Title);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

// A steady frame of a city just entered from an empty slot.
void BM_NewCityFrame(benchmark::State& state) {
    RunSceneFrames(state, Scene::NewCity);
}
BENCHMARK(BM_NewCityFrame)->Unit(benchmark::kMicrosecond);

} // namespace
