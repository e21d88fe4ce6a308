#pragma once

#include "platform/device/SocialSdk.h"
#include "services/Singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few calls the analytics library makes into the social network's SDK: start it (or report the app's
// activation when it runs already), log the player in, share a link. The game only starts it. Main thread.
class FacebookSDKUtil : public Singleton<FacebookSDKUtil> {
public:
    static constexpr std::string_view kDefaultShareLink = "https://www.vantorpell.com/";
    static constexpr std::string_view kInitialiseMessage = "FacebookSDKUtil: initialising the SDK (Init)";
    static constexpr std::string_view kActivateMessage =
        "FacebookSDKUtil: SDK ready, reporting activation (ActivateApp)";
    static constexpr std::string_view kInitFailedMessage = "Failed to Initialize the Facebook SDK";
    static constexpr std::string_view kLoginCancelledMessage = "User cancelled login";
    static constexpr std::string_view kShareErrorPrefix = "ShareLink Error: ";
    static constexpr std::string_view kShareSuccessMessage = "ShareLink success!";

    static std::vector<std::string> DefaultPermissions() {
        return {"public_profile", "email", "user_friends"};
    }

    void InitaliseFacebookSDK();
    // Without a list, DefaultPermissions().
    void UserLogin(std::optional<std::vector<std::string>> permissions = std::nullopt);
    // Without a link, kDefaultShareLink; no title, description or picture.
    void ShareToFacebook(std::optional<std::string> linktoshare = std::nullopt);

    // The SDK's callbacks.
    void InitCallback();
    // Nothing while the game is hidden; when it is shown again, activation or another initialisation.
    void OnHideGame(bool isGameShown);
    // Logs the user id and each granted permission; the token itself is never logged or kept.
    void AuthCallback(const platform::SocialLoginResult& result);
    void ShareCallback(const platform::SocialShareResult& result);

private:
    static void Init();
};
