/*
 * Keeps remote settings in four typed dictionaries and answers static lookups from them. Bootstrap
 * first imports the text cached in the preferences, or the shipped one, and then starts a
 * download. A downloaded text passes through the same import; if it is accepted it replaces
 * localConfig, is written to the cache and HasUpdated is raised. SetDownloadBases has to run
 * before the first use of instance(), because the constructor copies the addresses.
 */
#include "services/VantorConfig.h"

#include "core/CurrentBundleVersion.h"
#include "platform/net/Network.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/FindOrCreateSingleton.h"
#include "platform/scene/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/PlayerPrefs.h"

#include <limits>
#include <optional>

namespace {

struct DownloadBases {
    std::string Production;
    std::string Test;
};

// A function-local static, so it is ready whenever SetDownloadBases is first called, whatever the
// order of static initialisation.
DownloadBases& Bases() {
    static DownloadBases bases;
    return bases;
}

// Read by the same import as downloaded text, so it must stay valid. The empty "fd" and "ksd"
// objects are there because a missing dictionary would log a warning.
constexpr std::string_view kShippedConfig = R"({
    "sd": {"config_source": "shipped"},
    "id": {"config_revision": 1},
    "fd": {},
    "ksd": {}
})";

constexpr std::chrono::milliseconds kDownloadTimeout{30000};

// Why the dictionary under `key` cannot be read; empty when it was read (or is missing: `present` false).
template <typename Value, typename Accept>
std::string ReadDictionary(const platform::Json& document, const char* key,
                           std::map<std::string, Value>& into, bool& present, Accept accept) {
    const auto found = document.find(key);
    // An explicit null counts as missing, not as an error.
    present = found != document.end() && !found->is_null();
    if (!present) {
        return {};
    }
    if (!found->is_object()) {
        return std::string("'") + key + "' is not an object";
    }
    for (const auto& [name, value] : found->items()) {
        std::optional<Value> accepted = accept(value);
        // One bad value fails the whole document. Entries already put into `into` do no harm, as
        // the caller drops the half-filled object.
        if (!accepted) {
            return std::string("'") + key + "' value of '" + name + "' has the wrong type";
        }
        into[name] = *accepted;
    }
    return {};
}

// Reads the four dictionaries; the error says what is wrong, `missing` lists the absent ones.
std::string ReadDocument(const platform::Json& document, VantorConfigObject& config,
                         std::vector<std::string>& missing) {
    if (!document.is_object()) {
        return "the configuration is not a JSON object";
    }
    // Each ReadDictionary call sets this again before check runs, since a function's arguments are
    // evaluated before its body.
    bool present = false;
    auto check = [&](std::string error, const char* warning) {
        if (error.empty() && !present) {
            missing.emplace_back(warning);
        }
        return error;
    };
    std::string error =
        check(ReadDictionary(document, "sd", config.sd, present,
                             [](const platform::Json& v) -> std::optional<std::string> {
                                 if (!v.is_string()) {
                                     return std::nullopt;
                                 }
                                 return v.get<std::string>();
                             }),
              "String Dictionary is null, 'sd' might be missing from imported config string.");
    // The first error stops the reading, so later dictionaries are not looked at.
    if (error.empty()) {
        error = check(ReadDictionary(document, "id", config.id, present,
                                     [](const platform::Json& v) -> std::optional<int> {
                                         if (!v.is_number_integer()) {
                                             return std::nullopt;
                                         }
                                         // Unsigned values are tested in their own type: read as
                                         // signed, 18446744073709551615 would turn into -1 and
                                         // pass the range check. 3000000000 is refused here
                                         // because it is above 2147483647.
                                         if (v.is_number_unsigned()) {
                                             const auto n = v.get<std::uint64_t>();
                                             return n <= std::numeric_limits<int>::max()
                                                        ? std::optional<int>(static_cast<int>(n))
                                                        : std::nullopt;
                                         }
                                         const auto n = v.get<std::int64_t>();
                                         if (n < std::numeric_limits<int>::min() ||
                                             n > std::numeric_limits<int>::max()) {
                                             return std::nullopt;
                                         }
                                         return static_cast<int>(n);
                                     }),
                      "Int Dictionary is null, 'id' might be missing from imported config string.");
    }
    if (error.empty()) {
        error = check(ReadDictionary(document, "fd", config.fd, present,
                                     [](const platform::Json& v) -> std::optional<float> {
                                         // Whole numbers are accepted too, so 2 is read as 2.0.
                                         if (!v.is_number()) {
                                             return std::nullopt;
                                         }
                                         return v.get<float>();
                                     }),
                      "Float Dictionary is null, 'fd' might be missing from imported config string.");
    }
    if (error.empty()) {
        error = check(ReadDictionary(document, "ksd", config.ksd, present,
                                     [](const platform::Json& v) -> std::optional<bool> {
                                         if (!v.is_boolean()) {
                                             return std::nullopt;
                                         }
                                         return v.get<bool>();
                                     }),
                      "Kill Switch Dictionary is null, 'ksd' might be missing from imported config string.");
    }
    return error;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

void VantorConfig::SetDownloadBases(std::string production, std::string test) {
    Bases() = DownloadBases{std::move(production), std::move(test)};
}

VantorConfig::VantorConfig() : downloadURLTest(Bases().Test), downloadURL(Bases().Production) {}

VantorConfig& VantorConfig::instance() {
    // Looked up once and then kept in s_instance until that object is destroyed; the next call
    // after that finds or creates another.
    if (s_instance != nullptr) {
        return *s_instance;
    }
    s_instance = &platform::FindOrCreateSingleton<VantorConfig>(kObjectName);
    return *s_instance;
}

void VantorConfig::OnDestroy() {
    // Destroying a second object of this class must not clear the pointer to the one in use.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void VantorConfig::Bootstrap(Environment env) {
    VantorConfig& config = instance();
    switch (env) {
    case Environment::Production:
        // Comes before the download so that lookups have values while the request is running, or
        // if it fails.
        config.LoadLatestConfigFromPreferencesOrShippedConfig();
        config.DownloadConfig(CurrentPlatform(), false);
        return;
    case Environment::Test:
        config.LoadLatestConfigFromPreferencesOrShippedConfig();
        config.DownloadTestConfig(CurrentPlatform(), false);
        return;
    // The component exists by now, but nothing is imported or requested.
    case Environment::Offline:
        return;
    }
}

std::string VantorConfig::GetString(std::string_view key, std::string_view defaultValue) {
    const auto& values = instance().localConfig.sd;
    // The map's default ordering compares only std::string keys, so the view has to be converted.
    // The result is returned as a copy, which stays valid when a later import replaces the
    // dictionaries.
    const auto found = values.find(std::string(key));
    return found == values.end() ? std::string(defaultValue) : found->second;
}

int VantorConfig::GetInt(std::string_view key, int defaultValue) {
    const auto& values = instance().localConfig.id;
    const auto found = values.find(std::string(key));
    return found == values.end() ? defaultValue : found->second;
}

float VantorConfig::GetFloat(std::string_view key, float defaultValue) {
    const auto& values = instance().localConfig.fd;
    const auto found = values.find(std::string(key));
    return found == values.end() ? defaultValue : found->second;
}

bool VantorConfig::GetFeatureEnabled(std::string_view key, bool defaultValue) {
    const auto& values = instance().localConfig.ksd;
    const auto found = values.find(std::string(key));
    return found == values.end() ? defaultValue : found->second;
}

std::string VantorConfig::GetGameVersionNumber() {
    return std::string(CurrentBundleVersion::version);
}

VantorConfig::Platform VantorConfig::CurrentPlatform() {
    // Bootstrap therefore requests the Linux file; the Android path is used only when a caller
    // passes that platform itself.
    return Platform::Linux;
}

std::string_view VantorConfig::PlatformName(Platform platform) {
    return platform == Platform::Android ? "Android" : "Linux";
}

std::string_view VantorConfig::ShippedConfig() {
    return kShippedConfig;
}

void VantorConfig::DownloadConfig(Platform platform, bool ignoreFetchCooldown) {
    StartDownload(platform, downloadURL, ignoreFetchCooldown);
}

void VantorConfig::DownloadTestConfig(Platform platform, bool ignoreFetchCooldown) {
    StartDownload(platform, downloadURLTest, ignoreFetchCooldown);
}

// Hands the raw text to the caller: it neither imports nor caches it, and it ignores and leaves
// unchanged the fetch cooldown.
void VantorConfig::FetchRemoteConfig(Platform platform, const std::string& baseURL, DoneCallback done) {
    StartRoutine(DownloadConfigFile(platform, baseURL, std::move(done)));
}

void VantorConfig::StartDownload(Platform platform, const std::string& baseURL, bool ignoreFetchCooldown) {
    const std::int64_t now = SystemUnixTimestamp();
    // The end of the wait still counts as waiting. With a time to live of, say, 60 and a start at
    // second 1000, the next fetch is allowed from 1061.
    if (!ignoreFetchCooldown && m_nextConfigFetch >= now) {
        return;
    }
    // Set before the request starts, so failed and forced downloads begin a new wait as well.
    // Production and test downloads share this one value.
    m_nextConfigFetch = now + cacheTimeToLive;
    StartRoutine(DownloadConfigFile(platform, baseURL,
                                    [this](const std::string& text) { ProcessRemoteConfigResponse(text); }));
}

std::string VantorConfig::GetVersionedPath(Platform platform) const {
    return std::string(kApplicationIdentifier) + "/" + std::string(PlatformName(platform)) + "/" +
           GetGameVersionNumber();
}

// The parameters are taken by value because the coroutine outlives the caller's statement;
// references could dangle once it is suspended. Each way out calls done once, with empty text when
// there is no usable configuration.
platform::Routine VantorConfig::DownloadConfigFile(Platform platform, std::string baseURL,
                                                   DoneCallback done) {
    platform::HttpGetOptions options;
    options.Url = baseURL + "/" + GetVersionedPath(platform) + "/RemoteConfig.json";
    options.MaxBodyBytes = kMaxConfigBytes;
    options.Timeout = kDownloadTimeout;
    options.Security = platform::HttpSecurity::HttpsOnly;
    platform::Log::Info("Downloading config: " + options.Url);
    // Checked before a request is made; a refused address ends like a failed download.
    if (platform::Status allowed = platform::CheckHttpUrl(options.Url, options.Security); !allowed) {
        platform::Log::Warning("[VantorConfig] download refused: " + allowed.Message());
        done({});
        co_return;
    }
    std::unique_ptr<platform::HttpRequest> request = platform::Network::Http().Get(options);
    // The request is a local of the coroutine, so it stays alive across the suspensions and the
    // captured reference remains valid.
    co_await platform::Until{[&request] {
        return request->Poll();
    }};
    if (request->IsNetworkError() || request->IsHttpError()) {
        // A 404 is treated as having no file for this platform and game version, so it is logged
        // as information and not as a warning.
        if (request->ResponseCode() == 404) {
            platform::Log::Info("No patch avaliable.");
        } else {
            platform::Log::Warning(request->Error());
        }
        done({});
        co_return;
    }
    // Other success codes, such as 204, count as no configuration.
    done(request->ResponseCode() == 200 ? request->Body() : std::string());
}

void VantorConfig::LoadLatestConfigFromPreferencesOrShippedConfig() {
    // The shipped text is the default passed for a key that has no stored value.
    const std::string stored = platform::PlayerPrefs::GetString(VPConfigCacheKey, kShippedConfig);
    ImportFromStringIfValid(stored);
}

// Works all or nothing: the text is read into a separate object, and localConfig changes only
// after every check has passed. On false the previous settings stay in force.
bool VantorConfig::ImportFromStringIfValid(const std::string& storedConfig) {
    std::string reason;
    const std::optional<platform::Json> document =
        IsBlank(storedConfig) ? std::nullopt : platform::ParseJson(storedConfig, &reason);
    // Blank text never reaches the parser, and the JSON literal null is refused in the same way.
    if (IsBlank(storedConfig) || (document && document->is_null())) {
        platform::Log::Warning("[VantorConfig] Invalid config string: " + storedConfig);
        return false;
    }
    VantorConfigObject parsed;
    std::vector<std::string> missing;
    if (document) {
        reason = ReadDocument(*document, parsed, missing);
    } else if (reason.empty()) {
        reason = "not JSON";
    }
    if (!reason.empty()) {
        platform::Log::Error(reason);
        platform::Log::Warning("[VantorConfig] Invalid config string: " + reason + "\n" + storedConfig);
        return false;
    }
    // Replaces and does not merge: a text holding only "id" is accepted, but afterwards every
    // GetString call returns its default.
    localConfig = std::move(parsed);
    for (const std::string& warning : missing) {
        platform::Log::Warning(warning);
    }
    return true;
}

void VantorConfig::ProcessRemoteConfigResponse(const std::string& newConfig) {
    // Empty text is how DownloadConfigFile reports that there is nothing to import, so the current
    // settings and the cache are left alone.
    if (newConfig.empty()) {
        return;
    }
    platform::Log::Info("newConfig: " + newConfig);
    if (!ImportFromStringIfValid(newConfig)) {
        return;
    }
    // Saved only after a successful import, so a refused download never overwrites the cached
    // text. The event comes last, so its listeners already read the new values.
    SaveConfigToPreferences(newConfig);
    HasUpdated.Raise();
}

void VantorConfig::SaveConfigToPreferences(const std::string& configString) {
    platform::PlayerPrefs::SetString(VPConfigCacheKey, configString);
    // A failed save is only logged; the new settings stay active for this run and HasUpdated is
    // still raised.
    if (platform::Status saved = platform::PlayerPrefs::Save(); !saved) {
        platform::Log::Error("[VantorConfig] cannot save the configuration: " + saved.Message());
    }
}

// Whole seconds of the device's UTC clock, so cacheTimeToLive counts in seconds and moving that
// clock shifts the cooldown.
std::int64_t VantorConfig::SystemUnixTimestamp() {
    return platform::DeviceClock::Current().UtcNow().ToUnixSeconds();
}
