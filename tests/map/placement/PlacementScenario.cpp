#include "PlacementScenario.h"

#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/Game.h"
#include "core/GameSettings.h"
#include "core/Utils.h"
#include "map/Map.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <atomic>
#include <random>
#include <string>

namespace placement_test {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::filesystem::path NewTempFolder() {
    static std::atomic<int> counter{0};
    std::random_device random;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("citybuilder-placement-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
    return path;
}

} // namespace

PlacementScenario::PlacementScenario()
    : m_dataDir(NewTempFolder()),
      m_clock(*platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)),
      m_clockScope(m_clock),
      m_timeServers(
          [this](const platform::DatagramRequest& request) -> platform::Result<std::vector<std::uint8_t>> {
              const auto reply = CloudTimeSntp::BuildReply(request.Payload, m_clock.UtcNow());
              return std::vector<std::uint8_t>(reply.begin(), reply.end());
          }),
      m_timeServersScope(m_timeServers), m_httpScope(m_http) {
    CloudTime::ResetSettings();
    CloudTime::SetServerList({"time.placement.test"});
    CloudTime::SetAttemptRunner([](std::function<void()> job) { job(); });
    platform::Log::SetConsoleEnabled(false);
    platform::Paths::SetPersistentDataPath(m_dataDir.string());
    platform::PlayerPrefs::SetStore(&m_preferences);
    Utils::ResetStartUpForTests();
    Utils::SetStartUpSeed(1234u);
    GameSettings::ResetToDefaults();
    m_engine = std::make_unique<platform::Engine>();
    m_input = &platform::InputSystem::Of(*m_engine).UseSource<platform::ScriptedInput>();
    m_engine->AddFrameHook(platform::FramePhase::EndOfFrame,
                           [this] { m_clock.AdvanceSeconds(kFrameSeconds); });
    GameScenes::Register();
}

PlacementScenario::~PlacementScenario() {
    m_engine.reset();
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Paths::SetPersistentDataPath("");
    Utils::SetStartUpSeed(std::nullopt);
    CloudTime::ResetSettings();
    platform::Log::SetConsoleEnabled(true);
    std::error_code error;
    std::filesystem::remove_all(m_dataDir, error);
}

bool PlacementScenario::IsSettled() const {
    return Game::Instance != nullptr && Game::Instance->Touch() != nullptr && !Game::Instance->IsLoading();
}

bool PlacementScenario::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        m_engine->RunFrame();
    }
    return condition();
}

bool PlacementScenario::Boot() {
    platform::SceneManager::LoadScene(GameScenes::kBootScene);
    return RunUntil([this] { return IsSettled() && Game::State.IsTitleScreen(); });
}

bool PlacementScenario::EnterSlot(GameSlot slot) {
    platform::GameObject* object = platform::GameObject::Create("PlacementSlotEntry");
    auto* entry = object->AddComponent<SlotAutoEntry>();
    entry->m_slot = slot;
    const platform::Ref<SlotAutoEntry> ref(entry);
    const bool entered = RunUntil([&] { return ref && ref->HasEntered() && IsSettled(); });
    platform::DestroyImmediate(object);
    // The game starts in the frame after the load; the boot splash fades out over a second and catches
    // touches until it is gone.
    RunFrames(90);
    return entered;
}

bool PlacementScenario::LeaveToTitleScreen() {
    Game::Instance->StartTitleScreen(false);
    return RunUntil([this] { return IsSettled() && Game::State.IsTitleScreen(); });
}

void PlacementScenario::FingerOn(Vector2i tile, int fingerId) {
    const platform::Camera* camera = Game::MainCamera();
    const platform::Vector3 screen = camera->WorldToScreenPoint(Map::Instance->TilePosToWorldPos(tile));
    m_input->Frame(m_input->Playhead()).AddTouch(fingerId, {screen.x, screen.y});
}

void PlacementScenario::Hold(Vector2i tile, int frames) {
    const int finger = m_nextFinger++;
    for (int i = 0; i < frames; ++i) {
        FingerOn(tile, finger);
        m_engine->RunFrame();
    }
}

void PlacementScenario::Stroke(const std::vector<Vector2i>& tiles, int framesPerTile) {
    const int finger = m_nextFinger++;
    for (Vector2i tile : tiles) {
        for (int i = 0; i < framesPerTile; ++i) {
            FingerOn(tile, finger);
            m_engine->RunFrame();
        }
    }
    Lift();
}

} // namespace placement_test
