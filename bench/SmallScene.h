#pragma once

// The game's real scenes for the benchmarks of small scenes: headless, with a clock that moves with the
// frames and time servers in the process.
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

namespace bench {

inline constexpr double kFrameSeconds = 1.0 / 60.0;
enum class Scene { Title, NewCity };

// Stopped at the title or entered into a new city.
class SmallScene {
public:
    // Then runs `settleFrames` more, for the first saves and fades to pass.
    explicit SmallScene(Scene scene, int settleFrames = 300)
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
        m_engine->RunFrames(settleFrames);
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
    int FramesToReady() const { return m_framesToReady; }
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
            ++m_framesToReady;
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
    int m_framesToReady = 0;
};

} // namespace bench
