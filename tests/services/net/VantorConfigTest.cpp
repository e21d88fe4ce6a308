/*
 * Checks a configuration of four typed dictionaries, from parsing its JSON text to downloading and
 * caching it. The fixture swaps the clock, preference store and HTTP client for ones the test
 * controls. Outside the Offline environment, Bootstrap puts the cached configuration in force, or
 * the shipped one without a cache, and sends a request; Answer supplies the response and runs a
 * frame; getters, log and preferences then show the outcome. An accepted download replaces the
 * whole configuration, is cached and raises HasUpdated, while a failed one changes none of these.
 */
#include "services/VantorConfig.h"

#include "platform/net/Network.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/PlayerPrefs.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

using Environment = VantorConfig::Environment;

// Has one entry per dictionary and no config_source key, which the shipped configuration does
// have. So coins at 250 marks this document as the one in force, and a missing config_source shows
// that the shipped one is gone.
constexpr const char* kFullConfig =
    R"({"sd": {"greeting": "hello"}, "id": {"coins": 250}, "fd": {"speed": 1.5}, "ksd": {"shop": true}})";

class VantorConfigTest : public ::testing::Test {
protected:
    VantorConfigTest() {
        platform::PlayerPrefs::SetStore(&m_prefs);
        VantorConfig::SetDownloadBases("https://config.example/live", "https://config.example/test");
        m_engine = std::make_unique<platform::Engine>();
    }
    ~VantorConfigTest() override {
        // Goes first, so that whatever the engine still holds is torn down while the preference
        // store, addresses and HTTP client are still there.
        m_engine.reset();
        VantorConfig::SetDownloadBases({}, {});
        platform::PlayerPrefs::SetStore(nullptr);
    }

    // Answers the latest download and lets the routine see it.
    void Answer(platform::ScriptedHttpResponse response) {
        // With no request the index below would be -1. A failed ASSERT leaves only this helper,
        // and the calling test goes on.
        ASSERT_GT(m_http.RequestCount(), 0);
        m_http.Respond(m_http.RequestCount() - 1, std::move(response));
        m_engine->RunFrame();
    }

    std::string ExpectedUrl(const std::string& base) const {
        return base + "/net.citybuilder.game/Linux/" + VantorConfig::GetGameVersionNumber() +
               "/RemoteConfig.json";
    }

    platform::ManualDeviceClock m_clock;
    // Declared after the clock it installs and so destroyed before it; m_httpScope and m_http keep
    // the same order.
    platform::ScopedDeviceClock m_clockScope{m_clock};
    platform::MemoryPreferences m_prefs;
    platform::ScriptedHttpClient m_http;
    platform::ScopedHttpClient m_httpScope{m_http};
    platform::LogCapture m_log;
    std::unique_ptr<platform::Engine> m_engine;
};

TEST_F(VantorConfigTest, ImportAdoptsAWholeDocumentAndRefusesWhatDoesNotParse) {
    struct Case {
        const char* Text;
        bool Accepted;
        // Counts the dictionaries that are absent or null in an accepted text: with only sd filled
        // and ksd null, id, fd and ksd make 3. Present but empty ones do not count. A refused text
        // is expected to log one warning whatever stands here.
        int MissingWarnings;
        const char* Logged;
    };
    // One bad value refuses the whole document: 3000000000 is above the largest 32-bit int,
    // 2147483647, and the number 1 is not taken as a boolean. An unknown key such as extra is
    // ignored without a warning.
    const Case cases[] = {
        {kFullConfig, true, 0, nullptr},
        {"{}", true, 4,
         "Kill Switch Dictionary is null, 'ksd' might be missing from imported config string."},
        {R"({"sd": {"greeting": "hi"}, "ksd": null})", true, 3,
         "Int Dictionary is null, 'id' might be missing from imported config string."},
        {R"({"sd": {}, "id": {}, "fd": {}, "ksd": {}, "extra": 1})", true, 0, nullptr},
        {"", false, 0, "[VantorConfig] Invalid config string: "},
        {"null", false, 0, "[VantorConfig] Invalid config string: null"},
        {"{\"sd\": ", false, 0, nullptr},
        {"[1, 2]", false, 0,
         "[VantorConfig] Invalid config string: the configuration is not a JSON object\n[1, 2]"},
        {R"({"id": {"coins": "many"}})", false, 0, nullptr},
        {R"({"id": {"coins": 3000000000}})", false, 0, nullptr},
        {R"({"ksd": {"shop": 1}})", false, 0, nullptr},
        {R"({"sd": ["a"]})", false, 0, nullptr},
    };
    for (const Case& c : cases) {
        VantorConfig& config = VantorConfig::instance();
        // Each case starts from the same known configuration, so coins still at 250 after a
        // refusal shows that nothing was overwritten.
        ASSERT_TRUE(config.ImportFromStringIfValid(kFullConfig));
        m_log.Clear();
        EXPECT_EQ(config.ImportFromStringIfValid(c.Text), c.Accepted) << c.Text;
        EXPECT_EQ(m_log.Count(platform::LogLevel::Warning),
                  c.Accepted ? static_cast<size_t>(c.MissingWarnings) : 1u)
            << c.Text;
        if (c.Logged != nullptr) {
            EXPECT_TRUE(m_log.Contains(c.Logged)) << c.Text;
        }
        if (!c.Accepted) {
            EXPECT_TRUE(m_log.ContainsPrefix("[VantorConfig] Invalid config string: ")) << c.Text;
            EXPECT_EQ(VantorConfig::GetInt("coins", 0), 250) << c.Text << ": the old configuration stays";
        }
    }
}

TEST_F(VantorConfigTest, GettersReadTheirOwnDictionaryOrTheDefault) {
    ASSERT_TRUE(VantorConfig::instance().ImportFromStringIfValid(kFullConfig));
    // The defaults passed in differ from the stored values, so a getter that wrongly fell back to
    // its default would be caught.
    EXPECT_EQ(VantorConfig::GetString("greeting", "x"), "hello");
    EXPECT_EQ(VantorConfig::GetInt("coins", 0), 250);
    EXPECT_FLOAT_EQ(VantorConfig::GetFloat("speed", 0), 1.5f);
    EXPECT_TRUE(VantorConfig::GetFeatureEnabled("shop", false));
    EXPECT_EQ(VantorConfig::GetString("coins", "none"), "none") << "keys do not cross dictionaries";
    EXPECT_EQ(VantorConfig::GetInt("missing", 7), 7);
    EXPECT_FALSE(VantorConfig::GetFeatureEnabled("missing", false));
}

TEST_F(VantorConfigTest, AFirstRunUsesTheShippedConfigurationThenAdoptsAndCachesTheDownload) {
    int updates = 0;
    const platform::EventSubscription subscription(VantorConfig::HasUpdated, [&] { ++updates; });
    VantorConfig::Bootstrap(Environment::Production);
    EXPECT_EQ(VantorConfig::GetString("config_source", ""), "shipped");
    ASSERT_EQ(m_http.RequestCount(), 1);
    EXPECT_EQ(m_http.Request(0).Url, ExpectedUrl("https://config.example/live"));
    EXPECT_EQ(m_http.Request(0).MaxBodyBytes, VantorConfig::kMaxConfigBytes);
    EXPECT_EQ(m_http.Request(0).Security, platform::HttpSecurity::HttpsOnly);
    EXPECT_TRUE(m_log.Contains("Downloading config: " + ExpectedUrl("https://config.example/live")));

    Answer({200, kFullConfig, {}});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(VantorConfig::GetInt("coins", 0), 250);
    EXPECT_EQ(VantorConfig::GetString("config_source", "gone"), "gone")
        << "a new configuration replaces the old";
    EXPECT_EQ(platform::PlayerPrefs::GetString(VantorConfig::VPConfigCacheKey), kFullConfig);

    // A new engine over the same preferences stands for the next run. The clock has not moved, yet
    // a second request goes out, so the wait between downloads does not carry over.
    m_engine = std::make_unique<platform::Engine>();
    VantorConfig::Bootstrap(Environment::Test);
    EXPECT_EQ(VantorConfig::GetInt("coins", 0), 250) << "the cache is in force at once on the next run";
    EXPECT_EQ(m_http.Request(1).Url, ExpectedUrl("https://config.example/test"));
}

TEST_F(VantorConfigTest, ADownloadedEmptyDocumentIsAdoptedWithFourEmptyDictionaries) {
    int updates = 0;
    const platform::EventSubscription subscription(VantorConfig::HasUpdated, [&] { ++updates; });
    VantorConfig::Bootstrap(Environment::Production);
    m_log.Clear();
    // An empty JSON object is a valid document, unlike an empty body, so it replaces the shipped
    // values and the getters fall back to their defaults.
    Answer({200, "{}", {}});
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(m_log.Count(platform::LogLevel::Warning), 4u);
    EXPECT_EQ(platform::PlayerPrefs::GetString(VantorConfig::VPConfigCacheKey), "{}");
    EXPECT_EQ(VantorConfig::GetString("config_source", "default"), "default");
    EXPECT_EQ(VantorConfig::GetInt("config_revision", -1), -1);
}

TEST_F(VantorConfigTest, FailedOrEmptyDownloadsChangeNothing) {
    struct Case {
        platform::ScriptedHttpResponse Response;
        const char* Logged;
    };
    // Each response holds a status, a body and an optional error text. Status 0 goes with a failed
    // connection, and the last body is one byte over the limit.
    const Case cases[] = {
        {{404, "Not Found", {}}, "No patch avaliable."},
        {{500, "oops", {}}, "HTTP status 500"},
        {{0, "", std::string("Could not resolve host: config.example")},
         "Could not resolve host: config.example"},
        {{204, "", {}}, nullptr},
        {{200, "", {}}, nullptr},
        {{200, "not json", {}}, "[VantorConfig] Invalid config string: "},
        {{200, std::string(VantorConfig::kMaxConfigBytes + 1, ' '), {}}, "the response is larger than"},
    };
    for (const Case& c : cases) {
        m_engine = std::make_unique<platform::Engine>();
        // With a new engine and no cache, each case starts as a first run, so the shipped
        // configuration must be the one in force.
        m_prefs.DeleteAll();
        m_log.Clear();
        int updates = 0;
        const platform::EventSubscription subscription(VantorConfig::HasUpdated, [&] { ++updates; });
        VantorConfig::Bootstrap(Environment::Production);
        Answer(c.Response);
        EXPECT_EQ(updates, 0) << c.Response.Code;
        EXPECT_EQ(VantorConfig::GetString("config_source", ""), "shipped") << c.Response.Code;
        EXPECT_FALSE(platform::PlayerPrefs::HasKey(VantorConfig::VPConfigCacheKey)) << c.Response.Code;
        if (c.Logged != nullptr) {
            EXPECT_TRUE(m_log.ContainsPrefix(c.Logged)) << c.Logged;
        }
    }
}

TEST_F(VantorConfigTest, DownloadsAreAtLeastTheTimeToLiveApartUnlessTheCheckIsSkipped) {
    VantorConfig::Bootstrap(Environment::Production);
    VantorConfig::Bootstrap(Environment::Production);
    EXPECT_EQ(m_http.RequestCount(), 1);
    // Counting from the first request, which is never answered, second 60 only reaches the next
    // fetch time; second 61 passes it, and the second download leaves.
    m_clock.AdvanceSeconds(60);
    VantorConfig::Bootstrap(Environment::Production);
    EXPECT_EQ(m_http.RequestCount(), 1) << "not while the next fetch time is reached but not passed";
    m_clock.AdvanceSeconds(1);
    VantorConfig::Bootstrap(Environment::Production);
    EXPECT_EQ(m_http.RequestCount(), 2);
    // The true skips the wait: the clock still stands where the second download left, yet a third
    // follows.
    VantorConfig::instance().DownloadConfig(VantorConfig::Platform::Android, true);
    EXPECT_EQ(m_http.RequestCount(), 3);
    EXPECT_NE(m_http.Request(2).Url.find("/Android/"), std::string::npos);
}

TEST_F(VantorConfigTest, OfflineLoadsNothingAndPlainOrMissingAddressesAreNeverFetched) {
    // The cache is filled to show that Offline ignores it: coins gives the default -1, not 250.
    platform::PlayerPrefs::SetString(VantorConfig::VPConfigCacheKey, kFullConfig);
    VantorConfig::Bootstrap(Environment::Offline);
    EXPECT_EQ(VantorConfig::GetInt("coins", -1), -1);
    EXPECT_EQ(m_http.RequestCount(), 0);

    for (const char* base : {"http://config.example/live", ""}) {
        m_engine = std::make_unique<platform::Engine>();
        m_log.Clear();
        VantorConfig::SetDownloadBases(base, base);
        VantorConfig::Bootstrap(Environment::Production);
        EXPECT_EQ(m_http.RequestCount(), 0) << base;
        EXPECT_TRUE(m_log.ContainsPrefix("[VantorConfig] download refused: not an HTTPS address: ")) << base;
        EXPECT_EQ(VantorConfig::GetInt("coins", -1), 250) << "the cache still applies";
    }
}

TEST_F(VantorConfigTest, TheRequestIsReleasedWhenTheConfigurationGoesAwayMidDownload) {
    VantorConfig::Bootstrap(Environment::Production);
    EXPECT_EQ(m_http.LiveRequestCount(), 1);
    // No frame runs before the check below, so the release has to happen during the destruction
    // itself.
    platform::DestroyImmediate(VantorConfig::instance().GetGameObject());
    EXPECT_EQ(m_http.LiveRequestCount(), 0);
}

} // namespace
