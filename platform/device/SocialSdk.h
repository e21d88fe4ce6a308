#pragma once

#include "platform/device/AnalyticsParameters.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SocialAccessToken {
    std::string UserId;
    std::vector<std::string> Permissions;
};

struct SocialLoginResult {
    bool Cancelled = false;
    std::string Error;
};

struct SocialShareResult {
    bool Cancelled = false;
    std::string Error;
    std::string PostId;
};

// The social network's SDK, as a local stand-in with the SDK's contract: initialisation completes one frame
// later (at the start of the next frame; at once when no engine runs), app events are recorded in the
// analytics event log under kServiceName, and login and sharing are answered as cancelled in the next
// frame. Nothing leaves the machine. State is per engine. Main thread only.
class SocialSdk {
public:
    static constexpr std::string_view kServiceName = "SocialSDK";

    using InitCompleteCallback = std::function<void()>;
    using HideGameCallback = std::function<void(bool isGameShown)>;
    using LoginCallback = std::function<void(const SocialLoginResult&)>;
    using ShareCallback = std::function<void(const SocialShareResult&)>;

    static bool IsInitialized();
    // The callbacks of the latest call are kept; onHideGame is called when the SDK's own screens cover the
    // game or give it back.
    static void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame);
    // Reports that the app became active. Counted only.
    static void ActivateApp();
    static int ActivationCount();

    // Events before the SDK is initialised are dropped with a warning, as the SDK does.
    static void LogAppEvent(std::string_view eventName, std::optional<float> valueToSum,
                            const AnalyticsParameters& parameters);

    static bool IsLoggedIn();
    static std::optional<SocialAccessToken> CurrentAccessToken();
    static void LogInWithReadPermissions(std::vector<std::string> permissions, LoginCallback callback);
    static void ShareLink(std::string url, std::string title, std::string description, std::string pictureUrl,
                          ShareCallback callback);

    // Test hooks: an initialisation that completes without initialising; a logged-in user (login then
    // succeeds); the SDK's screens covering the game (false) or giving it back (true).
    static void SetInitFails(bool fails);
    static void SetAccessToken(std::optional<SocialAccessToken> token);
    static void SimulateHideGame(bool isGameShown);
};

} // namespace platform
