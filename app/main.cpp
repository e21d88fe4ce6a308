#include "app/AppBackend.h"
#include "app/Options.h"
#include "app/SlotAutoEntry.h"
#include "content/GameScenes.h"
#include "core/Utils.h"
#include "game/Game.h"
#include "platform/math/Random.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/FilePreferences.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTime.h"

#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

// Mirrors every log line into DIR/citybuilder.log for the session.
class LogFile {
public:
    explicit LogFile(const std::string& path) : m_stream(path, std::ios::app) {
        if (!m_stream) {
            platform::Log::Warning("cannot open the log file " + path);
            return;
        }
        m_token = platform::Log::AddSink([this](const platform::LogEntry& entry) {
            m_stream << platform::Log::LevelName(entry.Level) << entry.Message << '\n';
            m_stream.flush();
        });
    }
    ~LogFile() {
        if (m_token)
            platform::Log::RemoveSink(m_token);
    }

private:
    std::ofstream m_stream;
    int m_token = 0;
};

// Ends the run the way a player does: through the controller's quit, which writes the city first.
class QuitPath {
public:
    explicit QuitPath(platform::Engine& engine) : m_engine(engine) {}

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
    if (auto desktop = MakeDesktopBackend())
        return desktop;
    platform::Log::Warning("no window yet: running headless");
    return MakeHeadlessBackend();
}

void AddSlotAutoEntry(int slot) {
    platform::GameObject* object = platform::GameObject::Create("SlotAutoEntry");
    platform::DontDestroyOnLoad(object);
    object->AddComponent<SlotAutoEntry>()->m_slot = static_cast<GameSlot>(slot);
}

void RunFrames(platform::Engine& engine, AppBackend& backend, const Options& options) {
    QuitPath quit(engine);
    if (options.Frames && *options.Frames == 0) {
        quit.Request();
        return;
    }
    int64_t framesRun = 0;
    engine.AddFrameHook(platform::FramePhase::SampleInput, [&] {
        if (g_stopRequested || !backend.PumpEvents())
            quit.Request();
    });
    engine.AddFrameHook(platform::FramePhase::EndOfFrame, [&] {
        if (options.Frames && ++framesRun >= *options.Frames)
            quit.Request();
    });
    engine.Run();
}

int Run(const Options& options) {
    if (options.DataDir)
        platform::Paths::SetPersistentDataPath(*options.DataDir);
    LogFile logFile(platform::Paths::Combine(platform::Paths::PersistentDataPath(), "citybuilder.log"));

    uint32_t seed = options.Seed
                        ? *options.Seed
                        : static_cast<uint32_t>(platform::DeviceClock::Current().UptimeMilliseconds());
    Utils::SetStartUpSeed(seed);
    platform::Random::InitState(seed);
    platform::RandomSource::SeedShared(seed);

    std::unique_ptr<AppBackend> backend = ChooseBackend(options);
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
            std::signal(SIGINT, OnStopSignal);
            std::signal(SIGTERM, OnStopSignal);
            if (!options.TimeServers.empty())
                CloudTime::SetServerList(options.TimeServers);
            GameScenes::Register();
            if (options.Slot)
                AddSlotAutoEntry(*options.Slot);
            platform::SceneManager::LoadScene(GameScenes::kBootScene);
            RunFrames(engine, *backend, options);
            if (options.Screenshot && !backend->WriteScreenshot(*options.Screenshot))
                platform::Log::Warning(std::string("the ") + backend->Name() +
                                       " backend takes no screenshots: " + *options.Screenshot);
        } else {
            platform::Log::Error(std::string("cannot start the ") + backend->Name() + " backend");
            exitCode = 1;
        }
        engine.Quit();
        backend->Stop();
    }
    platform::PlayerPrefs::SetStore(nullptr);
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    OptionsResult result = ParseOptions(args);
    if (!result.Parsed) {
        std::fprintf(stderr, "citybuilder: %s\n", result.Error.c_str());
        return 2;
    }
    if (result.Parsed->ShowHelp) {
        std::fputs(OptionsHelpText().c_str(), stdout);
        return 0;
    }
    return Run(*result.Parsed);
}
