/*
 * Starts the social SDK, reports app activation to it, and forwards login and share requests. Each
 * request returns at once to its caller's flow, and its outcome arrives in a callback that only
 * logs it or reports activation. The SDK's own initialised flag decides between initialising and
 * activating, so no copy of that state is kept here.
 */
#include "services/FacebookSDKUtil.h"

#include "services/LoggingUtil.h"

#include <utility>

void FacebookSDKUtil::InitaliseFacebookSDK() {
    if (platform::SocialSdk::IsInitialized()) {
        LoggingUtil::LogDebug(kActivateMessage);
        platform::SocialSdk::ActivateApp();
        return;
    }
    LoggingUtil::LogDebug(kInitialiseMessage);
    Init();
}

void FacebookSDKUtil::Init() {
    // The lambdas capture nothing and look up Instance() when they run, so the SDK holds no
    // pointer to this object.
    platform::SocialSdk::Init([] { Instance().InitCallback(); },
                              [](bool isGameShown) { Instance().OnHideGame(isGameShown); });
}

void FacebookSDKUtil::InitCallback() {
    // Being called back does not prove success, so the flag is asked again before activation is
    // reported.
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
        return;
    }
    LoggingUtil::LogWarning(kInitFailedMessage);
}

void FacebookSDKUtil::OnHideGame(bool isGameShown) {
    if (!isGameShown) {
        return;
    }
    if (platform::SocialSdk::IsInitialized()) {
        platform::SocialSdk::ActivateApp();
        return;
    }
    // Reached when the game is shown again while the SDK is still not initialised, which gives a
    // failed start another try.
    Init();
}

void FacebookSDKUtil::UserLogin(std::optional<std::vector<std::string>> permissions) {
    platform::SocialSdk::LogInWithReadPermissions(
        permissions ? std::move(*permissions) : DefaultPermissions(),
        [](const platform::SocialLoginResult& result) { Instance().AuthCallback(result); });
}

void FacebookSDKUtil::AuthCallback(const platform::SocialLoginResult& result) {
    (void)result;
    // The outcome is read from the SDK's current state, not from result; both a login and a token
    // are needed before the token is dereferenced.
    const std::optional<platform::SocialAccessToken> token = platform::SocialSdk::CurrentAccessToken();
    if (!platform::SocialSdk::IsLoggedIn() || !token) {
        LoggingUtil::LogDebug(kLoginCancelledMessage);
        return;
    }
    LoggingUtil::LogDebug(token->UserId);
    for (const std::string& permission : token->Permissions) {
        LoggingUtil::LogDebug(permission);
    }
}

void FacebookSDKUtil::ShareToFacebook(std::optional<std::string> linktoshare) {
    platform::SocialSdk::ShareLink(
        linktoshare ? std::move(*linktoshare) : std::string(kDefaultShareLink), "", "", "",
        [](const platform::SocialShareResult& result) { Instance().ShareCallback(result); });
}

void FacebookSDKUtil::ShareCallback(const platform::SocialShareResult& result) {
    if (result.Cancelled || !result.Error.empty()) {
        LoggingUtil::LogWarning(std::string(kShareErrorPrefix) + result.Error);
        return;
    }
    // A share can succeed without a post id, and the fixed message then takes its place in the
    // log.
    LoggingUtil::LogDebug(result.PostId.empty() ? std::string(kShareSuccessMessage) : result.PostId);
}
