#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/Game.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "map/Map.h"
#include "map/Road.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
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

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <tuple>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The real game started headless, as the scenario tests start it: a device clock that moves with the
// frames, time servers in the process that answer at once, preferences in memory, a data folder of its own.
class NewCityRoadsTest : public ::testing::Test {
protected:
    NewCityRoadsTest()
        : m_clock(*platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)),
          m_clockScope(m_clock), m_timeServers([this](const platform::DatagramRequest& request)
                                                   -> platform::Result<std::vector<std::uint8_t>> {
              const auto reply = CloudTimeSntp::BuildReply(request.Payload, m_clock.UtcNow());
              return std::vector<std::uint8_t>(reply.begin(), reply.end());
          }),
          m_timeServersScope(m_timeServers), m_httpScope(m_http) {}

    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        m_dataDir =
            fs::temp_directory_path() / ("citybuilder-roads-" + std::to_string(std::random_device()()));
        fs::create_directories(m_dataDir);
        CloudTime::ResetSettings();
        CloudTime::SetServerList({"time.roads.test"});
        CloudTime::SetAttemptRunner([](std::function<void()> job) { job(); });
        platform::Paths::SetPersistentDataPath(m_dataDir.string());
        platform::PlayerPrefs::SetStore(&m_preferences);
        Utils::ResetStartUpForTests();
        Utils::SetStartUpSeed(1234u);
        GameSettings::ResetToDefaults();
        m_engine = std::make_unique<platform::Engine>();
        platform::InputSystem::Of(*m_engine).UseSource<platform::ScriptedInput>();
        m_engine->AddFrameHook(platform::FramePhase::EndOfFrame,
                               [this] { m_clock.AdvanceSeconds(1.0 / 60.0); });
        GameScenes::Register();
        platform::SceneManager::LoadScene(GameScenes::kBootScene);
        ASSERT_TRUE(RunUntil([] { return IsSettled() && Game::State.IsTitleScreen(); }));
    }

    void TearDown() override {
        m_engine.reset();
        platform::PlayerPrefs::SetStore(nullptr);
        platform::Paths::SetPersistentDataPath("");
        Utils::SetStartUpSeed(std::nullopt);
        CloudTime::ResetSettings();
        std::error_code error;
        fs::remove_all(m_dataDir, error);
        platform::Log::SetConsoleEnabled(true);
    }

    static bool IsSettled() {
        return Game::Instance != nullptr && Game::Instance->Touch() != nullptr &&
               !Game::Instance->IsLoading();
    }

    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames && !condition(); ++i) {
            m_engine->RunFrame();
        }
        return condition();
    }

    bool EnterSlot(GameSlot slot) {
        platform::GameObject* object = platform::GameObject::Create("SlotEntry");
        auto* entry = object->AddComponent<SlotAutoEntry>();
        entry->m_slot = slot;
        const platform::Ref<SlotAutoEntry> ref(entry);
        const bool entered = RunUntil([&] { return ref && ref->HasEntered() && IsSettled(); });
        platform::DestroyImmediate(object);
        return entered;
    }

    bool LeaveToTitleScreen() {
        Game::Instance->StartTitleScreen(false);
        return RunUntil([] { return IsSettled() && Game::State.IsTitleScreen(); });
    }

    using Pieces = std::map<std::pair<int, int>, std::tuple<int64_t, EntityType, long, bool>>;

    static Pieces CurrentPieces() {
        Pieces pieces;
        for (const platform::Ref<Road>& road : Map::Instance->AllRoads()) {
            const long yaw = std::lround(road->GetTransform()->EulerAngles().y) % 360;
            pieces[{road->TilePos().x, road->TilePos().y}] = {road->m_spawnId, road->m_entityType, yaw,
                                                              road->IsCityRoad};
        }
        return pieces;
    }

    platform::ManualDeviceClock m_clock;
    platform::ScopedDeviceClock m_clockScope;
    platform::ScriptedDatagramExchange m_timeServers;
    platform::ScopedDatagramExchange m_timeServersScope;
    platform::ScriptedHttpClient m_http;
    platform::ScopedHttpClient m_httpScope;
    platform::MemoryPreferences m_preferences;
    fs::path m_dataDir;
    std::unique_ptr<platform::Engine> m_engine;
};

TEST_F(NewCityRoadsTest, ANewCityHasItsRoadsSavesThemAndGetsThemBackIdentically) {
    ASSERT_TRUE(EnterSlot(GameSlot::User1));
    Map& map = *Map::Instance;
    for (int x = 30; x < 100; ++x) {
        ASSERT_NE(map.GetRoad(Vector2i{x, 89}), nullptr) << x;
    }
    for (int y = 82; y <= 88; ++y) {
        ASSERT_NE(map.GetRoad(Vector2i{65, y}), nullptr) << y;
    }
    const Pieces first = CurrentPieces();
    EXPECT_EQ(first.size(), 77u);
    for (const auto& [tile, piece] : first) {
        EXPECT_TRUE(std::get<3>(piece)) << tile.first << ", " << tile.second;
    }

    ASSERT_TRUE(LeaveToTitleScreen());
    ASSERT_TRUE(fs::exists(GameState::GetGameFile(GameSlot::User1)));
    EXPECT_NE(CurrentPieces(), first);
    ASSERT_TRUE(EnterSlot(GameSlot::User1));
    EXPECT_EQ(CurrentPieces(), first);
}

} // namespace
