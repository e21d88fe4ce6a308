/*
 * Takes the program from its command line to its exit code. Run opens the log, seeds the random
 * generators, and starts the engine on the chosen backend. RunFrames then hooks two points of each
 * frame: the input phase turns a signal or a closed window into a quit request, and the end of the
 * frame asks RunLimits whether the run is over. Both go through one QuitPath. The exit code is 0
 * on success, 1 for a failed run and 2 for bad options.
 */
#include "app/AppBackend.h"
#include "app/LogFile.h"
#include "app/Options.h"
#include "app/RunLimits.h"
#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "platform/math/Random.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/FilePreferences.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTime.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A signal handler can portably do little more than set a flag of this type, so the quit itself
// waits for the input hook in RunFrames.
volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

// Ends the run the way a player does: through the controller's quit, which writes the city first.
class QuitPath {
public:
    explicit QuitPath(platform::Engine& engine) : m_engine(engine) {}

    // The stop flag is never cleared, so the input hook calls this again on each later frame; only
    // the first call gets through. Before a Game exists the engine is asked directly.
    void Request() {
        if (m_requested)
            return;
        m_requested = true;
        if (Game::Instance != nullptr)
            Game::Instance->QuitGame();
        else
            m_engine.RequestQuit();
    }

private:
    platform::Engine& m_engine;
    bool m_requested = false;
};

std::unique_ptr<AppBackend> ChooseBackend(const Options& options) {
    if (options.Headless)
        return MakeHeadlessBackend();
    // MakeDesktopBackend may return null, and the run then goes on without a window. A desktop
    // backend that exists but fails to start is not replaced: Run reports it and exits with 1.
    if (auto desktop = MakeDesktopBackend(options.FrameTimings))
        return desktop;
    platform::Log::Warning("no window yet: running headless");
    return MakeHeadlessBackend();
}

platform::Ref<SlotAutoEntry> AddSlotAutoEntry(int slot) {
    platform::GameObject* object = platform::GameObject::Create("SlotAutoEntry");
    // The object is made before the boot scene loads and has to survive the scene changes on the
    // way to the city.
    platform::DontDestroyOnLoad(object);
    SlotAutoEntry* entry = object->AddComponent<SlotAutoEntry>();
    entry->m_slot = static_cast<GameSlot>(slot);
    return platform::Ref<SlotAutoEntry>(entry);
}

// Headless frames take no time of their own; while a city entry waits for the network clock they are
// held to real time, so the clock's time-outs and the entry's time-out mean real seconds.
class RealTimePacer {
public:
    void Wait() {
        const auto now = std::chrono::steady_clock::now();
        if (m_nextFrame > now)
            std::this_thread::sleep_for(m_nextFrame - now);
        // Taking the later of the two times stops a slow frame from building up a debt of short
        // ones: if a frame was due at 100 ms but comes at 150 ms, the next is due at about 166.7
        // ms. The default time point lies at the clock's epoch, so the first call normally does
        // not sleep.
        m_nextFrame = std::max(now, m_nextFrame) + std::chrono::microseconds(16667);
    }

private:
    std::chrono::steady_clock::time_point m_nextFrame;
};

void ReportSlotTimeout(int slot, double timeout) {
    std::string reason = "the title screen did not let a player in";
    if (!CloudTime::IsReady())
        reason = "no time server answered, and entering a city needs trusted network time (check the "
                 "internet connection, or point --time-server at a server you can reach)";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", timeout);
    platform::Log::Error("--slot " + std::to_string(slot) + ": the city was not entered within " + seconds +
                         " s: " + reason);
}

// Runs frames until the run ends; the exit code: 0, or 1 when a --slot entry timed out.
int RunFrames(platform::Engine& engine, AppBackend& backend, const Options& options,
              const platform::Ref<SlotAutoEntry>& slotEntry) {
    QuitPath quit(engine);
    // RunLimits is first asked after a frame has run, so zero frames without a slot has to be
    // settled here.
    if (!options.Slot && options.Frames && *options.Frames == 0) {
        quit.Request();
        return 0;
    }
    RunLimits limits(options);
    RealTimePacer pacer;
    const bool framesTakeNoTime = !backend.EngineOptions().RealTimeClock;
    const auto started = std::chrono::steady_clock::now();
    int exitCode = 0;
    bool ending = false;
    engine.AddFrameHook(platform::FramePhase::SampleInput, [&] {
        if (g_stopRequested || !backend.PumpEvents())
            quit.Request();
    });
    engine.AddFrameHook(platform::FramePhase::EndOfFrame, [&] {
        // Once a verdict has ended the run, further frames must not count or report the time-out a
        // second time.
        if (ending)
            return;
        const bool entered = slotEntry && slotEntry->HasEntered();
        const double realSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        switch (limits.AfterFrame(entered, realSeconds)) {
        case RunLimits::Verdict::Continue:
            break;
        case RunLimits::Verdict::TimedOut:
            // TimedOut comes only while a slot entry is awaited, so options.Slot holds a value
            // here.
            ReportSlotTimeout(*options.Slot, limits.Timeout());
            exitCode = 1;
            [[fallthrough]];
        case RunLimits::Verdict::Quit:
            ending = true;
            quit.Request();
            return;
        }
        // After the entry, or without --slot, headless frames run as fast as they can.
        if (framesTakeNoTime && limits.IsWaitingForEntry())
            pacer.Wait();
    });
    engine.Run();
    return exitCode;
}

// A city whose last write failed is not on disk: the run did not do what it was asked to.
int ExitCodeOfTheLastSave() {
    if (!Game::State.HasFailedWrite())
        return 0;
    platform::Log::Error("the city could not be saved: exiting with status 1");
    return 1;
}

int Run(const Options& options) {
    if (options.DataDir)
        platform::Paths::SetPersistentDataPath(*options.DataDir);
    LogFile logFile(platform::Paths::Combine(platform::Paths::PersistentDataPath(), "citybuilder.log"));

    // Without --seed the low 32 bits of the uptime serve as the seed. One number feeds all three
    // generators below, so a run given --seed starts them from the same state each time.
    uint32_t seed = options.Seed
                        ? *options.Seed
                        : static_cast<uint32_t>(platform::DeviceClock::Current().UptimeMilliseconds());
    Utils::SetStartUpSeed(seed);
    platform::Random::InitState(seed);
    platform::RandomSource::SeedShared(seed);

    std::unique_ptr<AppBackend> backend = ChooseBackend(options);
    // Declared outside the engine's block so that it outlives the engine, whose quit hook saves
    // through it. The store pointer is cleared at the end, before this object is destroyed.
    platform::FilePreferences preferences(platform::FilePreferences::DefaultFile());
    platform::PlayerPrefs::SetStore(&preferences);
    int exitCode = 0;
    {
        platform::Engine engine(backend->EngineOptions());
        engine.AddQuitHook([] {
            if (platform::Status status = platform::PlayerPrefs::Save(); !status.IsOk())
                platform::Log::Error("cannot save the preferences: " + status.Message());
        });
        if (backend->Start(engine)) {
            // Installed only after the backend has started; from here on both signals lead to the
            // quit path instead of ending the process at once.
            std::signal(SIGINT, OnStopSignal);
            std::signal(SIGTERM, OnStopSignal);
            if (!options.TimeServers.empty())
                CloudTime::SetServerList(options.TimeServers);
            GameScenes::Register();
            platform::Ref<SlotAutoEntry> slotEntry;
            if (options.Slot)
                slotEntry = AddSlotAutoEntry(*options.Slot);
            platform::SceneManager::LoadScene(GameScenes::kBootScene);
            exitCode = RunFrames(engine, *backend, options, slotEntry);
            // A time-out has already set the code to 1, so the save is checked only after a run
            // that ended normally.
            if (exitCode == 0)
                exitCode = ExitCodeOfTheLastSave();
            // The backend's own line says why the picture could not be written.
            if (options.Screenshot && !backend->WriteScreenshot(*options.Screenshot))
                exitCode = 1;
        } else {
            platform::Log::Error(std::string("cannot start the ") + backend->Name() + " backend");
            exitCode = 1;
        }
        // The order matters: Stop drops the desktop window object, after which WriteScreenshot can
        // only return false, so the picture is taken first and the backend goes last.
        engine.Quit();
        backend->Stop();
    }
    platform::PlayerPrefs::SetStore(nullptr);
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with EFBIG, which the save path reports, instead of the
    // signal ending the game mid-save.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    OptionsResult result = ParseOptions(args);
    if (!result.Parsed) {
        std::fprintf(stderr, "citybuilder: %s\n", result.Error.c_str());
        return 2;
    }
    // Help is answered before Run, so asking for it opens no log and starts no engine.
    if (result.Parsed->ShowHelp) {
        std::fputs(OptionsHelpText().c_str(), stdout);
        return 0;
    }
    return Run(*result.Parsed);
}
