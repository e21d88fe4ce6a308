/*
 * Runs the game's scenes inside the test, frame by frame, with the clock, input, preferences and
 * network replaced by ones the test controls. The constructor installs process-wide settings
 * before it creates the engine, and the destructor removes them after the engine is gone, so two
 * scenarios must not overlap. Boot comes before a slot is entered, and the waits for a session go
 * through RunUntil, which advances the game only by whole frames. The two city helpers at the end
 * get past the tutorial, one through a slot file written before loading, the other in the running
 * city.
 */
#include "support/Scenario.h"

#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/GameSettings.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/InternalSaveGames.h"
#include "hud/HUDManager.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "progression/GoalAdvisorPort.h"
#include "progression/GoalManager.h"
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <charconv>
#include <fstream>

namespace scenario {

Scenario::Scenario() : Scenario(Options{}) {}

Scenario::Scenario(Options options)
    : m_clock(options.StartUtc), m_clockScope(m_clock),
      m_timeServers(
          [this](const platform::DatagramRequest& request) -> platform::Result<std::vector<std::uint8_t>> {
              // Looked up at each request, so SetOnline takes effect from the next one.
              if (!m_online)
                  return platform::Status::Error("offline");
              // The reply carries the device's own time, so moving the clock moves the time
              // servers with it.
              const auto reply = CloudTimeSntp::BuildReply(request.Payload, m_clock.UtcNow());
              return std::vector<std::uint8_t>(reply.begin(), reply.end());
          }),
      m_timeServersScope(m_timeServers), m_httpScope(m_http) {
    CloudTime::ResetSettings();
    CloudTime::SetServerList({"time.scenario.test"});
    // Runs the job on the calling thread, so an attempt is over when the runner returns and no
    // thread outlives the test.
    CloudTime::SetAttemptRunner([](std::function<void()> job) { job(); });
    if (options.DataDir) {
        m_dataDir = *options.DataDir;
    } else {
        // Held in a member so that the folder lasts as long as the scenario; a folder passed in
        // stays the caller's.
        m_ownedFolder = std::make_unique<test_support::TempFolder>("scenario");
        m_dataDir = m_ownedFolder->Path();
    }
    platform::Paths::SetPersistentDataPath(m_dataDir.string());
    platform::PlayerPrefs::SetStore(options.Preferences != nullptr ? options.Preferences : &m_ownPreferences);
    Utils::ResetStartUpForTests();
    // The same seed for every scenario, so that what is drawn from it repeats from run to run.
    Utils::SetStartUpSeed(1234u);
    GameSettings::ResetToDefaults();
    Game::OverrideTestFeatures(options.TestFeatures);
    m_engine = std::make_unique<platform::Engine>();
    m_input = &platform::InputSystem::Of(*m_engine).UseSource<platform::ScriptedInput>();
    // The settle choice is copied here and stays fixed, while the clock switch and the frame time
    // are read anew each frame. Saves are finished before the clock moves on to the next frame.
    m_engine->AddFrameHook(platform::FramePhase::EndOfFrame, [this, settle = options.SettleSavesEachFrame] {
        if (settle)
            Game::State.FinishWrites();
        if (m_clockFollowsFrames)
            m_clock.AdvanceSeconds(m_frameSeconds);
    });
    GameScenes::Register();
}

Scenario::~Scenario() {
    // First, so that scenes being torn down still find the preferences, data path and seed in
    // place. The clock and network scopes are members declared before the engine and end after
    // this body.
    m_engine.reset();
    platform::PlayerPrefs::SetStore(nullptr);
    platform::Paths::SetPersistentDataPath("");
    Game::OverrideTestFeatures(std::nullopt);
    Utils::SetStartUpSeed(std::nullopt);
    CloudTime::ResetSettings();
}

std::filesystem::path Scenario::SlotFile(GameSlot slot) const {
    return GameState::GetGameFile(slot);
}

// Places new input after what is already scripted, and not in frames already played. With the
// cursor at 40 and the playhead at 25 it starts at 40; with the playhead at 90 it starts at 90.
platform::ScriptedInput& Scenario::Script() {
    return m_input->At(std::max(m_input->Cursor(), m_input->Playhead()));
}

// Both values must change together, since the end-of-frame hook moves the clock by the stored one.
// Beyond the engine's cap the clock would run ahead of the game: at 1.0 it moves a full second
// while the game advances a third.
void Scenario::SetFrameSeconds(double seconds) {
    m_frameSeconds = seconds;
    m_engine->SetFixedDeltaTime(seconds);
}

void Scenario::RunFrames(int count) {
    m_engine->RunFrames(count);
}

// The hook is removed after its single frame, so the call runs once and may capture the caller's
// locals by reference.
void Scenario::RunFrameCalling(const std::function<void()>& call) {
    const int token = m_engine->AddFrameHook(platform::FramePhase::SampleInput, call);
    m_engine->RunFrame();
    m_engine->RemoveFrameHook(token);
}

// A condition that already holds costs no frame. Otherwise it is evaluated up to maxFrames + 1
// times, so one with side effects must tolerate repeated calls. The default 1200 frames are 20
// seconds at the normal frame time.
bool Scenario::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition())
            return true;
        m_engine->RunFrame();
    }
    return condition();
}

// Valid only once the boot scene has created the game; IsSettled is the check that tolerates its
// absence.
Game& Scenario::TheGame() {
    return *Game::Instance;
}

bool Scenario::IsSettled() const {
    return Game::Instance != nullptr && Game::Instance->Touch() != nullptr && !Game::Instance->IsLoading();
}

bool Scenario::Boot() {
    platform::SceneManager::LoadScene(GameScenes::kBootScene);
    return RunUntil([this] { return IsSettled() && Game::State.IsTitleScreen(); });
}

// Overwrites slot 1 in the data folder, before booting so that the city is there when the slot is
// entered. Each step runs only if the one before succeeded.
bool Scenario::EnterCityAfterTutorial() {
    WriteCityAfterTutorial(SlotFile(GameSlot::User1));
    return Boot() && EnterSlot(GameSlot::User1) &&
           RunUntil([] { return HUDManager::Instance != nullptr && HUDManager::Instance->HudShowingAll(); });
}

bool Scenario::EnterSlot(GameSlot slot) {
    platform::GameObject* object = platform::GameObject::Create("ScenarioSlotEntry");
    auto* entry = object->AddComponent<SlotAutoEntry>();
    entry->m_slot = slot;
    // Frames run while waiting and may destroy the component; the reference then reads as null,
    // where the bare pointer would dangle.
    const platform::Ref<SlotAutoEntry> ref(entry);
    const bool entered = RunUntil([&] { return ref && ref->HasEntered() && IsSettled(); });
    platform::DestroyImmediate(object);
    return entered;
}

bool Scenario::LeaveToTitleScreen() {
    TheGame().StartTitleScreen(false);
    return RunUntil([this] { return IsSettled() && Game::State.IsTitleScreen(); });
}

int Scenario::CountMessagesStartingWith(std::string_view prefix) const {
    int count = 0;
    for (const std::string& message : m_log.Messages())
        count += message.starts_with(prefix) ? 1 : 0;
    return count;
}

// For "(frame 128, local time" parsing starts after the marker and stops at the comma, giving 128.
// If no number follows the marker, the result stays -1.
int FrameOf(std::string_view message) {
    constexpr std::string_view marker = "(frame ";
    const size_t at = message.find(marker);
    if (at == std::string_view::npos)
        return -1;
    int frame = -1;
    const char* begin = message.data() + at + marker.size();
    std::from_chars(begin, message.data() + message.size(), frame);
    return frame;
}

// Fields not set here keep the snapshot's defaults.
void WriteCityAfterTutorial(const std::filesystem::path& file) {
    GameState::Snapshot record;
    // Every city the game makes has the new city's roads: the entrance road up to the gate, the highway and
    // the starting road; without them the gate's tile holds no road and no building can reach it.
    const auto savegames =
        InternalSaveGames::ReadFolder(GameScenes::SaveGamesFolder(), InternalSaveGames::DefaultFileNames());
    if (savegames.size() > GameState::InternalLoadIndex_NewGame) {
        // A new-city text that does not parse is passed over, and the record then keeps its
        // default roads.
        if (const auto newCity = platform::FromJsonText<GameState::Snapshot>(
                savegames[GameState::InternalLoadIndex_NewGame].Text)) {
            record.Map.Roads = newCity->Map.Roads;
        }
    }
    record.Version = GameState::SaveGameVersion;
    record.GameLevel = 1;
    record.GoalManager.IsTutorial = false;
    // No task starts for the next 12 hours, so no task dialog comes up in the middle of a test.
    record.GoalManager.Selector.m_currentLevel = 1;
    GoalManager::Snapshot::SlotData slot;
    slot.StartTimes = {1e12, 1e12}; // taken as starts at the city's time when it loads
    record.GoalManager.Slots.emplace(3, slot);
    // The temporary stream closes at the end of this statement, so the file can be loaded as soon
    // as the function returns.
    std::ofstream(file, std::ios::binary) << platform::DumpJson(platform::ToJson(record));
}

// Needs a running city with its goal manager. The old goals are reset before the prepared state is
// restored, so nothing of the tutorial is left to mix with it.
void LeaveTutorial() {
    GoalManager::Snapshot pastTutorial;
    pastTutorial.Selector.m_currentLevel = 1;
    GoalManager::Snapshot::SlotData slot;
    slot.StartTimes = {1e12, 1e12}; // taken as starts just now
    pastTutorial.Slots.emplace(3, slot);
    GoalManager::Instance->Reset(); // also closes the task dialog the tutorial may have open
    GoalManager::Instance->Restore(&pastTutorial);
    GoalAdvisorPort::Get().ClearAll(); // the first tutorial task's tip
}

} // namespace scenario
