/*
 * Runs the game's scenes under test control: the constructor replaces the clock, time servers,
 * HTTP client, preferences, data folder and start-up seed, and only then builds the engine. Boot
 * loads the first scene and waits for the title screen; EnterSlot goes on from there, so Boot has
 * to come first. Both wait through RunUntil, which steps the engine until a condition holds. Much
 * of what is replaced is static, so two scenarios alive at once would disturb each other.
 */
#include "hud/MenuScenario.h"

#include "content/GameScenes.h"
#include "core/Game.h"
#include "core/GameIntro.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/Utils.h"
#include "dialogs/UITitleScreen.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <atomic>
#include <random>

namespace menutest {

namespace {

// The random number keeps test processes running side by side apart; the counter does the same for
// scenarios within one process.
std::filesystem::path NewDataDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    const auto path = std::filesystem::temp_directory_path() /
                      ("citybuilder-menus-" + std::to_string(random()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
    return path;
}

constexpr double kFrameSeconds = 1.0 / 60.0;

} // namespace

// Members are initialised in the order the class declares them, so each scope follows the object
// it installs. The server lambda reads m_online at each request, so SetOnline takes effect in the
// middle of a run.
MenuScenario::MenuScenario()
    : m_dataDir(NewDataDir()),
      m_clock(*platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)),
      m_clockScope(m_clock),
      m_timeServers(
          [this](const platform::DatagramRequest& request) -> platform::Result<std::vector<std::uint8_t>> {
              if (!m_online) {
                  return platform::Status::Error("offline");
              }
              const auto reply = CloudTimeSntp::BuildReply(request.Payload, m_clock.UtcNow());
              return std::vector<std::uint8_t>(reply.begin(), reply.end());
          }),
      m_timeServersScope(m_timeServers), m_httpScope(m_http) {
    CloudTime::ResetSettings();
    CloudTime::SetServerList({"time.menus.test"});
    CloudTime::SetAttemptRunner([](std::function<void()> job) { job(); });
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

MenuScenario::~MenuScenario() {
    // The engine goes first, while the preferences, data folder and clock it runs on are still in
    // place.
    m_engine.reset();
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Paths::SetPersistentDataPath("");
    Utils::SetStartUpSeed(std::nullopt);
    CloudTime::ResetSettings();
    std::error_code error;
    // With an error code, a file that cannot be deleted does not throw out of the destructor.
    std::filesystem::remove_all(m_dataDir, error);
}

platform::ScriptedInput& MenuScenario::Script() {
    // Takes the later of the two positions: cursor 10 with playhead 50 gives 50, cursor 80 with
    // playhead 50 gives 80.
    return m_input->At(std::max(m_input->Cursor(), m_input->Playhead()));
}

void MenuScenario::RunFrames(int count) {
    m_engine->RunFrames(count);
}

// Tests the condition before each frame and once more after the last, so a condition that already
// holds costs no frame and maxFrames 0 still tests once.
bool MenuScenario::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        m_engine->RunFrame();
    }
    return condition();
}

bool MenuScenario::IsSettled() const {
    return Game::Instance != nullptr && Game::Instance->Touch() != nullptr && !Game::Instance->IsLoading();
}

bool MenuScenario::Boot() {
    platform::SceneManager::LoadScene(GameScenes::kBootScene);
    // Until the splash has faded out too: its image takes every tap while it is there.
    return RunUntil([this] {
        return IsSettled() && Game::State.IsTitleScreen() &&
               platform::GameObject::Find("SplashImage") == nullptr;
    });
}

bool MenuScenario::EnterSlot(GameSlot slot) {
    UITitleScreen* title = UITitleScreen::Instance;
    if (title == nullptr || !RunUntil([] { return CloudTime::IsReady(); })) {
        return false;
    }
    if (title->CurrentMode() != UITitleScreen::Mode::GameSelect) {
        title->UICallback_TouchBackground();
    }
    title->UICallback_StartGame(static_cast<int>(slot));
    return RunUntil([this, slot] {
        if (Game::State.IsGameIntro() && GameIntro::Instance != nullptr &&
            !GameIntro::Instance->IsSkipped()) {
            GameIntro::Instance->UICallback_OnSkip();
        }
        // The slot is compared as well because IsSettled also holds on the title screen, where the
        // first poll may still find the game.
        return IsSettled() && Game::State.SaveSlot() == slot;
    });
}

platform::Vector2 MenuScenario::ScreenCentre(const platform::Component& component) {
    const auto* rect = component.GetComponent<platform::RectTransform>();
    const platform::Rect screen = platform::UiGeometry::ScreenRect(*rect, nullptr);
    return {screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f};
}

} // namespace menutest
