#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/math/Random.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/FilePreferences.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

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

void RegisterScenes() { platform::SceneManager::RegisterScene("Main", [] {}); }

int Run(const Options& options) {
    if (options.DataDir)
        platform::Paths::SetPersistentDataPath(*options.DataDir);
    LogFile logFile(platform::Paths::Combine(platform::Paths::PersistentDataPath(), "citybuilder.log"));

    uint32_t seed = options.Seed ? *options.Seed
                                 : static_cast<uint32_t>(platform::DeviceClock::Current().UptimeMilliseconds());
    platform::Random::InitState(seed);
    platform::RandomSource::SeedShared(seed);

    if (!options.Headless)
        platform::Log::Warning("no window yet: running headless");
    platform::FilePreferences preferences(platform::FilePreferences::DefaultFile());
    platform::PlayerPrefs::SetStore(&preferences);
    platform::Engine engine;
    engine.AddQuitHook([] {
        if (platform::Status status = platform::PlayerPrefs::Save(); !status.IsOk())
            platform::Log::Error("cannot save the preferences: " + status.Message());
    });
    RegisterScenes();
    platform::SceneManager::LoadScene("Main");
    if (options.Frames)
        engine.RunFrames(static_cast<int>(*options.Frames));
    else
        engine.Run();
    engine.Quit();
    platform::PlayerPrefs::SetStore(nullptr);
    return 0;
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
