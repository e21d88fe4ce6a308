/*
 * Drives the AnalyticsManager singleton through registration, event dispatch, logging events and
 * its ready-made events, and checks what the registered services receive. RegisterRecorder puts a
 * recording service into the manager, and the calls of the recorders land together in m_calls in
 * the order of delivery. A test registers first, then sends through the manager, then reads
 * m_calls or Events(), while a LogCapture shows what went to the console. EchoService takes the
 * place of a recorder where sends from inside a dispatch are tested.
 */
#include "AnalyticsTestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using analytics_test::AnalyticsTest;
using analytics_test::RecordingService;
using Call = RecordingService::Call;

// Reduces calls to their service names, so one list comparison checks both the order of delivery
// and the number of calls.
std::vector<std::string> Services(const std::vector<Call>& calls) {
    std::vector<std::string> names;
    for (const Call& call : calls) {
        names.push_back(call.Service);
    }
    return names;
}

using AnalyticsDispatchTest = AnalyticsTest;

// Two sends to two services make four calls. Indexes 0 and 1 belong to the event, 2 and 3 to the
// logging event, so 1 and 3 are the copies that arrive second, at FacebookAnalytics, although it
// was registered first.
TEST_F(AnalyticsDispatchTest, EventsReachTheEngineServiceFirstWhateverTheOrderOfRegistration) {
    RegisterRecorder("FacebookAnalytics");
    RegisterRecorder("EngineAnalytics");
    AnalyticsEventData data;
    data.Set("a", 1);
    AnalyticsManager::Instance().SendEvent("road_edit", data);
    AnalyticsManager::Instance().SendLoggingEvent(LoggingUtil::Levels::ERROR, "broken", "stack");
    EXPECT_EQ(Services(m_calls), (std::vector<std::string>{"EngineAnalytics", "FacebookAnalytics",
                                                           "EngineAnalytics", "FacebookAnalytics"}));
    EXPECT_EQ(m_calls[1].EventId, "road_edit");
    EXPECT_EQ(m_calls[1].Data, data);
    EXPECT_TRUE(m_calls[3].IsLogging);
    EXPECT_EQ(m_calls[3].Message, "broken");
    EXPECT_EQ(m_calls[3].Callstack, "stack");
}

// Of four registrations one survives: the second repeats an identifier, the third uses one that is
// not accepted, and the fourth differs in letter case.
TEST_F(AnalyticsDispatchTest, TheFirstRegistrationOfAValidIdentifierWinsAndOthersAreIgnored) {
    RecordingService& first = RegisterRecorder("EngineAnalytics");
    RegisterRecorder("EngineAnalytics");
    RegisterRecorder("AbstractInterface");
    RegisterRecorder("engineanalytics");
    // Comparing the address tells the first recorder from its duplicate, which has the same name.
    EXPECT_EQ(AnalyticsManager::Instance().GetAnalyticsService("EngineAnalytics"), &first);
    EXPECT_EQ(AnalyticsManager::Instance().GetAnalyticsService("AbstractInterface"), nullptr);
    AnalyticsManager::Instance().SendEvent("road_edit", {});
    // One call for one event shows that none of the three ignored recorders is still being served.
    EXPECT_EQ(m_calls.size(), 1u);
}

TEST_F(AnalyticsDispatchTest, WithoutAServiceAnEventIsDroppedWithTheCriticalMessage) {
    platform::LogCapture log;
    AnalyticsManager::Instance().SendEvent("road_edit", {});
    AnalyticsManager::Instance().SendLoggingEvent(LoggingUtil::Levels::ERROR, "broken", "");
    // Comparing the whole list proves that the message came once. The quote in "Don't" is spelled
    // as its three UTF-8 bytes; the last escape ends at the "t" because that is no hex digit.
    EXPECT_EQ(
        log.Messages(platform::LogLevel::Error),
        std::vector<std::string>{"No Services registered. Make sure you have added the Analytics Game object "
                                 "with the \"Don\xE2\x80\x99t Destroy On Load Mono\" script as well as the "
                                 "supported services scripts e.g. VPAnalyticsEngine, VPFacebookAnalytics."});
    // Entries() counts messages of every level, where the check above looks at errors alone.
    EXPECT_EQ(log.Entries().size(), 1u) << "a logging event without services sends nothing and logs nothing";

    // Registered once, always registered: after a withdrawal events go nowhere, silently.
    RecordingService& service = RegisterRecorder();
    AnalyticsManager::Instance().DeregisterAnalyticsService("EngineAnalytics");
    EXPECT_EQ(AnalyticsManager::Instance().GetAnalyticsService("EngineAnalytics"), nullptr);
    // The service is already gone by its identifier, so withdrawing it again by pointer must
    // change nothing.
    AnalyticsManager::Instance().DeregisterAnalyticsService(&service);
    AnalyticsManager::Instance().SendEvent("road_edit", {});
    EXPECT_TRUE(AnalyticsManager::Instance().IsServiceRegistered());
    // Still the one error from before the registration: the send above found no service but added
    // no second message.
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_TRUE(m_calls.empty());
}

// A service that sends again from inside its own calls, as a careless one might.
class EchoService : public IVPAnalyticsService {
public:
    void RegisterAnalyticsService() override {}
    // Runs while the manager is dispatching, so both the report and the event sent here have to be
    // dropped. If they were delivered, this method would reach itself again without end.
    void SendLoggingEvent(LoggingUtil::Levels, std::string_view message, std::string_view) override {
        ++LoggingEvents;
        LoggingUtil::LogError("echo of " + std::string(message), true);
        AnalyticsManager::Instance().SendEvent("echo", {});
    }
    // Counts before sending, so a nested delivery would show as a count above 1. The nested event
    // is dropped, while the error logged after it still goes out to the services as a logging
    // event.
    void SendEvent(std::string_view eventID, const AnalyticsEventData&) override {
        ++Events;
        AnalyticsManager::Instance().SendEvent(eventID, {});
        LoggingUtil::LogError("failed " + std::string(eventID), true);
    }

    int Events = 0;
    int LoggingEvents = 0;
};

// The path of road_edit: echo gets it first and its nested copy is dropped; its error report then
// goes to echo and to the watcher, and what echo sends from that report is dropped too; last, the
// watcher gets road_edit itself.
TEST_F(AnalyticsDispatchTest, SendsFromInsideADispatchAreDroppedButAFailureReportStillGoesOut) {
    EchoService echo;
    AnalyticsManager::Instance().RegisterAnalyticsService("EngineAnalytics", &echo);
    RecordingService& watcher = RegisterRecorder("FacebookAnalytics");
    (void)watcher;
    platform::LogCapture log;
    AnalyticsManager::Instance().SendEvent("road_edit", {});
    EXPECT_EQ(echo.Events, 1);
    EXPECT_EQ(echo.LoggingEvents, 1) << "the report of the failure reaches the services once";
    // Echo does not record, so both calls are the watcher's. The report stands before the event
    // because it is sent while echo, the earlier service, is still handling that event.
    ASSERT_EQ(m_calls.size(), 2u);
    EXPECT_TRUE(m_calls[0].IsLogging);
    EXPECT_EQ(m_calls[0].Message, "failed road_edit");
    EXPECT_EQ(m_calls[1].EventId, "road_edit");
    EXPECT_TRUE(
        log.ContainsPrefix("analytics event dropped, sent while another was being dispatched: road_edit"));
    EXPECT_TRUE(
        log.ContainsPrefix("analytics logging event dropped, sent while another was being dispatched: "
                           "echo of failed road_edit"));

    // Nothing stays blocked afterwards.
    AnalyticsManager::Instance().SendLoggingEvent(LoggingUtil::Levels::ERROR, "later", "");
    EXPECT_EQ(echo.LoggingEvents, 2);
}

// One row: the expected event identifier, the call that should send it, and the parameter keys in
// the order they should appear.
struct ExampleCase {
    std::string Id;
    std::function<void(AnalyticsManager&)> Send;
    std::vector<std::string> Keys;
};

TEST_F(AnalyticsDispatchTest, TheLibrarysReadyMadeEventsAddTheirKeysInOrderAndSkipEmptyOptionalTexts) {
    RegisterRecorder();
    AnalyticsEventData extra;
    extra.Set("mine", 1);
    // The two player_progress rows differ in the last argument alone, and previous_state appears
    // just where a previous state is given. In the store_opened row the caller's own key "mine"
    // comes before the keys the manager adds.
    const std::vector<ExampleCase> cases = {
        {"screen_visit",
         [](AnalyticsManager& m) { m.SendViewVisitEvent("shop", 0.5f); },
         {"cutscene_ID", "load_time"}},
        {"tutorial_step",
         [](AnalyticsManager& m) { m.TutorialStep(3, "intro"); },
         {"tutorial_ID", "step_index"}},
        {"player_progress",
         [](AnalyticsManager& m) { m.UpdatePlayerProgressState("city", "level_2", ""); },
         {"progress_type", "progress_state"}},
        {"player_progress",
         [](AnalyticsManager& m) { m.UpdatePlayerProgressState("city", "level_2", "level_1"); },
         {"progress_type", "progress_state", "previous_state"}},
        {"iap_failure",
         [](AnalyticsManager& m) { m.IAP_Failed("store", "gems", "packs", "declined", "EUR", 1.99f, "lvl"); },
         {"store_ID", "item_ID", "item_category", "error_message", "currency", "price", "progress_state"}},
        {"iap_transaction",
         [](AnalyticsManager& m) { m.IAP_Sucessfull("store", "EUR", 1.99f, "gems", "packs", "r", "", ""); },
         {"store_ID", "item_ID", "item_category", "receipt", "currency", "price"}},
        {"resource_aquired",
         [](AnalyticsManager& m) { m.ResourceAcquired("reward", "coins", 5.0f, 10.0f, "truck", "t1", ""); },
         {"transaction_reason", "resource_ID", "amount", "balance", "source_item_ID",
          "source_item_category"}},
        {"ad_complete",
         [](AnalyticsManager& m) { m.AdComplete("p", "r", true, "s"); },
         {"placement", "offered_rewardID", "rewarded", "progress_state"}},
        {"social_accept",
         [](AnalyticsManager& m) { m.SocialOfferAccept("net", "type", "p", "", "s"); },
         {"social_network", "offer_type", "placement", "progress_state"}},
        {"push_notification_disabled", [](AnalyticsManager& m) { m.PushNotificationDisable(""); }, {}},
        {"store_opened",
         [extra](AnalyticsManager& m) { m.StoreOpened("shop", "hud", extra); },
         {"mine", "store_ID", "source"}},
    };
    for (const ExampleCase& c : cases) {
        m_calls.clear();
        c.Send(AnalyticsManager::Instance());
        const std::vector<Call> events = Events();
        // Fatal, because events[0] is read next. It ends the whole test, so the rows after a
        // failing one are not run.
        ASSERT_EQ(events.size(), 1u) << c.Id;
        EXPECT_EQ(events[0].EventId, c.Id);
        std::vector<std::string> keys;
        // Walks the parameters in their stored order, so the comparison fails for a wrong order as
        // well as for a missing key.
        for (const auto& [key, value] : events[0].Data) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, c.Keys) << c.Id;
    }
}

TEST_F(AnalyticsDispatchTest, APurchaseWithoutSignatureWarnsAndCopiesTheWarningOnlyWhenTheLevelAllows) {
    RegisterRecorder();
    platform::LogCapture log;
    AnalyticsManager::Instance().IAP_Sucessfull("store", "EUR", 1.99f, "gems", "packs", "r", "", "");
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "signature is required for Android purchases"));
    EXPECT_EQ(m_calls.size(), 1u) << "under the default analytics level a warning stays on the console";

    // Despite its name this changes what is copied to the services: the console already showed the
    // warning before the call.
    LoggingUtil::SetActiveConsoleLogLevel(LoggingUtil::Levels::WARNING);
    AnalyticsManager::Instance().IAP_Sucessfull("store", "EUR", 1.99f, "gems", "packs", "r", "", "");
    // One call from the first purchase and two from the second: the warning at index 1, then the
    // transaction at index 2.
    ASSERT_EQ(m_calls.size(), 3u);
    EXPECT_TRUE(m_calls[1].IsLogging);
    EXPECT_EQ(m_calls[1].Level, LoggingUtil::Levels::WARNING);
    EXPECT_EQ(m_calls[2].EventId, "iap_transaction");
}

} // namespace
