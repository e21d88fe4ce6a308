#include "bench/support/BenchGame.h"

#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/GameSettings.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {

// Every benchmark game plays from the same random draws.
constexpr uint32_t kSeed = 1234u;

} // namespace

// Two processes running at once get different folders; for instance, prefix bench_city_ in process
// 4321 gives bench_city_4321.
std::filesystem::path BenchGame::TempDataDir(const std::string& prefix) {
    return std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
}

BenchGame::BenchGame(std::filesystem::path dataDir, bool keepDataDir)
    : m_clock(*platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)),
      m_clockScope(m_clock), m_timeServers([this](const platform::DatagramRequest& request) {
          // Read when a request arrives, not at construction, so the reply agrees with the clock
          // however far frames have moved it.
          const auto reply = CloudTimeSntp::BuildReply(request.Payload, m_clock.UtcNow());
          return platform::Result<std::vector<std::uint8_t>>(
              std::vector<std::uint8_t>(reply.begin(), reply.end()));
      }),
      m_timeServersScope(m_timeServers), m_httpScope(m_http), m_dataDir(std::move(dataDir)),
      m_keepDataDir(keepDataDir) {
    platform::Log::SetConsoleEnabled(std::getenv("BENCH_LOG") != nullptr);
    std::filesystem::remove_all(m_dataDir / "User1");
    // A kept folder holds the last run's city: entering slot 1 would restore it instead of starting anew.
    std::filesystem::remove(m_dataDir / "Game1.json");
    std::filesystem::create_directories(m_dataDir);
    CloudTime::ResetSettings();
    CloudTime::SetServerList({"time.bench.test"});
    // Runs each job on the calling thread, so no result depends on thread timing.
    CloudTime::SetAttemptRunner([](std::function<void()> job) { job(); });
    platform::Paths::SetPersistentDataPath(m_dataDir.string());
    platform::PlayerPrefs::SetStore(&m_preferences);
    Utils::SetStartUpSeed(kSeed);
    // The start-up routine seeds once a process: without this a game would go on from the generators'
    // state after the benchmarks before it, whose frame counts follow the host's speed, and would show
    // another city every run.
    platform::Random::InitState(kSeed);
    platform::RandomSource::SeedShared(kSeed);
    GameSettings::ResetToDefaults();
    m_engine = std::make_unique<platform::Engine>();
    // Sixty frames make one game second, however fast the host runs them.
    m_engine->AddFrameHook(platform::FramePhase::EndOfFrame,
                           [this] { m_clock.AdvanceSeconds(kFrameSeconds); });
    GameScenes::Register();
    platform::SceneManager::LoadScene(GameScenes::kBootScene);
}

BenchGame::~BenchGame() {
    // Left to member destruction, the engine would go only after this body, with the preference
    // store and data path already cleared.
    m_engine.reset();
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Paths::SetPersistentDataPath("");
    Utils::SetStartUpSeed(std::nullopt);
    CloudTime::ResetSettings();
    if (!m_keepDataDir) {
        // The overload with an error code does not throw; an exception leaving a destructor would
        // end the process.
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
    }
    platform::Log::SetConsoleEnabled(true);
}

// Checks before each frame and once after the last, so a condition that already holds costs no
// frame, and a limit of 0 is a plain check.
bool BenchGame::RunUntil(const std::function<bool()>& condition, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        if (condition()) {
            return true;
        }
        m_engine->RunFrame();
        ++m_framesRun;
    }
    return condition();
}

bool BenchGame::Settled() {
    return Game::Instance != nullptr && Game::Instance->Touch() != nullptr && !Game::Instance->IsLoading();
}

bool BenchGame::ReachTitle() {
    return RunUntil([] { return Settled() && Game::State.IsTitleScreen(); });
}

bool BenchGame::EnterCity() {
    if (!ReachTitle()) {
        return false;
    }
    auto* entry = platform::GameObject::Create("BenchSlotEntry")->AddComponent<SlotAutoEntry>();
    entry->m_slot = GameSlot::User1;
    // The entry object may go away while frames run, so the reference is tested before each use;
    // if it goes before entry is seen, the wait runs out and returns false.
    const platform::Ref<SlotAutoEntry> ref(entry);
    const bool entered = RunUntil([&] { return ref && ref->HasEntered() && Settled(); });
    if (ref) {
        platform::DestroyImmediate(ref->GetGameObject());
    }
    return entered;
}

} // namespace bench
