#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "services/VantorConfigObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Remote configuration: tuning values that the cached (or shipped) configuration provides at once and a
// downloaded one replaces when it is valid. Downloads go over HTTPS only, at most one per time-to-live.
// Nothing in the game starts it; one Bootstrap call does. The object is not kept across scene loads.
class VantorConfig : public platform::Component {
public:
    enum class Environment { Offline = 1, Test = 2, Production = 3 };
    enum class Platform { Android, Linux };

    using DoneCallback = std::function<void(const std::string&)>;

    static constexpr std::string_view VPConfigCacheKey = "VPConfigCacheKey";
    static constexpr std::string_view kObjectName = "VantorConfig";
    static constexpr std::string_view kApplicationIdentifier = "net.citybuilder.game";
    static constexpr std::size_t kMaxConfigBytes = 256 * 1024;

    // Raised after a downloaded configuration was adopted.
    static inline platform::Event<> HasUpdated;

    // Base addresses that configurations created from now on start with; empty (the default) downloads
    // nothing.
    static void SetDownloadBases(std::string production, std::string test);

    static VantorConfig& instance();
    static void Bootstrap(Environment env);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool GetFeatureEnabled(std::string_view key, bool defaultValue);
    static std::string GetGameVersionNumber();
    static Platform CurrentPlatform();
    static std::string_view PlatformName(Platform platform);
    // The configuration shipped with the game.
    static std::string_view ShippedConfig();

    VantorConfig();

    void DownloadConfig(Platform platform, bool ignoreFetchCooldown);
    void DownloadTestConfig(Platform platform, bool ignoreFetchCooldown);
    // Downloads from the base without the time-to-live check and hands the text (empty on failure) to done.
    void FetchRemoteConfig(Platform platform, const std::string& baseURL, DoneCallback done);

    // Adopts the text when it parses as a configuration; otherwise logs why and keeps the one in force.
    bool ImportFromStringIfValid(const std::string& storedConfig);
    // Application identifier / platform / version.
    std::string GetVersionedPath(Platform platform) const;
    std::int64_t NextConfigFetch() const { return m_nextConfigFetch; }

    std::string downloadURLTest;
    std::string downloadURL;
    std::vector<Platform> supportedPlatforms{Platform::Android, Platform::Linux};
    VantorConfigObject localConfig;
    std::string version = "1.0";
    int cacheTimeToLive = 60;

protected:
    void OnDestroy() override;

private:
    static inline VantorConfig* s_instance = nullptr;

    static std::int64_t SystemUnixTimestamp();

    void LoadLatestConfigFromPreferencesOrShippedConfig();
    void StartDownload(Platform platform, const std::string& baseURL, bool ignoreFetchCooldown);
    platform::Routine DownloadConfigFile(Platform platform, std::string baseURL, DoneCallback done);
    void ProcessRemoteConfigResponse(const std::string& newConfig);
    void SaveConfigToPreferences(const std::string& configString);

    std::int64_t m_nextConfigFetch = 0;
};
