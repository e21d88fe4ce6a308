#include "platform/device/SocialSdk.h"

#include "AnalyticsTestSupport.h"
#include "platform/scene/GameObject.h"
#include "services/FacebookSDKUtil.h"
#include "services/VPAnalyticsEngine.h"
#include "services/VPFacebookAnalytics.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using analytics_test::AnalyticsTest;
using analytics_test::ReadEventLog;
using platform::SocialSdk;

using SocialSdkTest = AnalyticsTest;

TEST_F(SocialSdkTest, TheServiceStartsTheSdkWhichIsReadyAFrameLaterAndReportsActivation) {
    platform::LogCapture log;
    // Adding the component both registers the service and starts the SDK, so the registration and
    // the initialise line can be checked before a frame has run.
    auto* service = platform::GameObject::Create("AnalyticsServices")->AddComponent<VPFacebookAnalytics>();
    EXPECT_EQ(AnalyticsManager::Instance().GetAnalyticsService("FacebookAnalytics"), service);
    EXPECT_TRUE(log.Contains(FacebookSDKUtil::kInitialiseMessage));
    EXPECT_FALSE(SocialSdk::IsInitialized());
    m_engine->RunFrame();
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::ActivationCount(), 1);

    // Cleared so that the absence of the initialise line below speaks only of the second start.
    log.Clear();
    FacebookSDKUtil::Instance().InitaliseFacebookSDK();
    m_engine->RunFrame();
    EXPECT_TRUE(log.Contains(FacebookSDKUtil::kActivateMessage));
    EXPECT_FALSE(log.Contains(FacebookSDKUtil::kInitialiseMessage));
    EXPECT_EQ(SocialSdk::ActivationCount(), 2) << "a second start only reports the activation again";

    // The argument tells whether the game is shown: false means it is being hidden, true that it
    // is back. Only the return reports an activation, taking the count from 2 to 3.
    SocialSdk::SimulateHideGame(false);
    EXPECT_EQ(SocialSdk::ActivationCount(), 2) << "hiding the game does nothing";
    SocialSdk::SimulateHideGame(true);
    EXPECT_EQ(SocialSdk::ActivationCount(), 3);
}

// A failed start leaves the SDK uninitialised without an activation. Showing the game again starts
// it anew, and the activation is reported once that attempt succeeds in the following frame.
TEST_F(SocialSdkTest, AFailedStartIsLoggedAndRetriedWhenTheGameIsShownAgain) {
    // Set before the start, whose outcome is decided in the frame below.
    SocialSdk::SetInitFails(true);
    platform::LogCapture log;
    FacebookSDKUtil::Instance().InitaliseFacebookSDK();
    m_engine->RunFrame();
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Failed to Initialize the Facebook SDK"));
    EXPECT_EQ(SocialSdk::ActivationCount(), 0);

    SocialSdk::SetInitFails(false);
    // With an uninitialised SDK this queues another start, so a further frame is needed before the
    // result shows.
    SocialSdk::SimulateHideGame(true);
    m_engine->RunFrame();
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::ActivationCount(), 1);
}

TEST_F(SocialSdkTest, AppEventsAreRecordedUnderTheSdksNameAndLoggingEventsCarryACallStackOnlyWhenThereIsOne) {
    // The engine service is added first and so dispatched first, which gives the order of each
    // pair of lines expected below.
    platform::GameObject* services = platform::GameObject::Create("AnalyticsServices");
    services->AddComponent<VPAnalyticsEngine>();
    services->AddComponent<VPFacebookAnalytics>();
    platform::LogCapture log;
    // Sent before the first frame, when the SDK is not ready. It drops the event for good and does
    // not queue it for later.
    AnalyticsManager::Instance().SendEvent("too_early", {});
    EXPECT_TRUE(
        log.Contains(platform::LogLevel::Warning, "social SDK not initialised: app event too_early dropped"));
    m_engine->RunFrame();

    AnalyticsEventData data;
    data.Set("delivery_type", EntityType::DeliveryTruckReward1);
    AnalyticsManager::Instance().SendEvent("delivery_open", data);
    LoggingUtil::SetCallStackSource([] { return std::string(); });
    LoggingUtil::LogError("broken", true);

    std::vector<std::string> lines;
    for (const platform::Json& line : ReadEventLog()) {
        // Leaves the early event out of the comparison, so the list covers only what was sent once
        // both services were ready.
        if (line["event"] != "too_early") {
            lines.push_back(std::string(line["service"]) + " " + std::string(line["event"]) + " " +
                            platform::DumpJson(line["parameters"], false));
        }
    }
    // The two services treat an empty call stack differently: the engine service writes the key
    // with an empty value, the social one omits it. The parameters are otherwise the same.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  R"(EngineAnalytics delivery_open {"delivery_type":"DeliveryTruckReward1"})",
                  R"(SocialSDK delivery_open {"delivery_type":"DeliveryTruckReward1"})",
                  R"(EngineAnalytics log_error {"severity":"ERROR","message":"broken","callstack":""})",
                  R"(SocialSDK log_error {"severity":"ERROR","message":"broken"})",
              }));
}

// Both requests are pending together and a single frame answers both. A cancelled share goes
// through the error branch, so its line ends after the colon with no reason.
TEST_F(SocialSdkTest, LoginAndShareAreAnsweredAsCancelledInTheNextFrame) {
    platform::LogCapture log;
    FacebookSDKUtil::Instance().UserLogin();
    FacebookSDKUtil::Instance().ShareToFacebook();
    EXPECT_FALSE(log.Contains(FacebookSDKUtil::kLoginCancelledMessage));
    m_engine->RunFrame();
    EXPECT_TRUE(log.Contains("User cancelled login"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "ShareLink Error: "));
}

TEST_F(SocialSdkTest, TheCallbacksLogWhatTheSdkAnswered) {
    platform::LogCapture log;
    SocialSdk::SetAccessToken(platform::SocialAccessToken{"user-42", {"public_profile", "email"}});
    // The result passed in is empty; the user id and permissions that get logged come from the
    // access token set on the SDK just before, one line each and in the token's order.
    FacebookSDKUtil::Instance().AuthCallback({});
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"user-42", "public_profile", "email"}));

    struct ShareCase {
        platform::SocialShareResult Result;
        std::string Logged;
    };
    // The rows follow the callback's choices: a set flag or an error text gives the error line,
    // otherwise a post id is logged if there is one, and the plain success line if not.
    const std::vector<ShareCase> shares = {
        {{true, "", ""}, "ShareLink Error: "},
        {{false, "no network", ""}, "ShareLink Error: no network"},
        {{false, "", ""}, "ShareLink success!"},
        {{false, "", "post-7"}, "post-7"},
    };
    for (const ShareCase& c : shares) {
        log.Clear();
        FacebookSDKUtil::Instance().ShareCallback(c.Result);
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.Logged});
    }
}

} // namespace
