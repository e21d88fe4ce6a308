/*
 * City resources are tested through shortage alerts, consumption, status lines and bar notches.
 * Most tests call Start to set stock and requirements, run frames to advance the clocks, and then
 * read the resource's state, the calls recorded by the alerts fake or the notices counted by the
 * HUD fake. DirectAdd creates or ends a shortage midway. Shortages are judged during frames, so a
 * frame must run between a change in stock and the check of its alert.
 */
#include "ResourceFixture.h"

#include <algorithm>

namespace {

using resource_test::ResourceFixture;
using Alert = Resource::AlertType;

// Frames of 1/60 s: 60 frames are one second.
constexpr int kSecond = 60;

class ResourceAlertsTest : public ResourceFixture {
protected:
    void SetUp() override {
        ResourceFixture::SetUp();
        resource->m_alertLowPowerMessage = "low power";
        resource->m_alertLowAllMessage = "low all";
        // Storage 100 of each; requirements 10 power, 10 food (one citizen), 5 roads (one road).
        for (ResourceType type : {ResourceType::Power, ResourceType::Food, ResourceType::Roads}) {
            city.Buildings.push_back(Producer(type, 100, 0.0f, {50, 0, 0}));
        }
        // Kept as the last building, because later tests reach this consumer through
        // city.Buildings.back() to set its power usage.
        city.Buildings.push_back(Consumer(10, 0.0f, {0, 0, 0}));
        city.Citizens = {{1, 0.0f, 10}};
        AddRoad();
    }

    // Stocks come first and the recompute second, since requirements are worked out from the city
    // and not passed in. The true marks the starting recompute, which reports no status changes.
    void Start(int power, int food, int roads) {
        resource->Init(power, food, roads, 100, 100, 100);
        resource->UpdateSupplyAndDemand(true);
    }

    // Matches the whole recorded string, including any level in it, so "tip low power 9" also
    // proves the stock that was reported.
    bool Called(const std::string& call) const {
        return std::find(alerts.Calls.begin(), alerts.Calls.end(), call) != alerts.Calls.end();
    }
};

TEST_F(ResourceAlertsTest, OneShortageIsCurrentForEightSecondsThenPausesTen) {
    // Power at 9 is one below its requirement of 10, while food and roads at 50 are well covered,
    // so a single alert is due.
    Start(9, 50, 50);
    engine.RunFrames(1);
    EXPECT_EQ(resource->AlertShowing(), Alert::LowPower);
    EXPECT_TRUE(Called("dipped LowPower"));
    EXPECT_TRUE(alerts.Registered);
    EXPECT_FLOAT_EQ(alerts.Delay, 3.0f);
    EXPECT_FALSE(resource->HaveRequired(ResourceType::Power));

    resource->AlertCallback();
    EXPECT_TRUE(Called("tip low power 9"));

    // With the frame already run this makes 479 frames, one short of the 480 in 8 s; the two after
    // it pass the limit with one to spare for rounding.
    engine.RunFrames(8 * kSecond - 2);
    EXPECT_EQ(resource->AlertShowing(), Alert::LowPower) << "still current just before 8 s";
    engine.RunFrames(2);
    EXPECT_EQ(resource->AlertShowing(), Alert::None);
    EXPECT_TRUE(Called("clear LowPower"));
    EXPECT_FALSE(alerts.Registered);
    // The pause is held as negative time on the same clock: it starts at -10 and climbs back to
    // zero.
    EXPECT_LT(resource->AlertTimer(), -9.9f);
    EXPECT_TRUE(resource->AlertQueue().empty());

    // A new shortage of food during the pause waits until it ends.
    resource->DirectAdd(ResourceType::Food, -45, true);
    engine.RunFrames(5 * kSecond);
    EXPECT_EQ(resource->AlertShowing(), Alert::None);
    EXPECT_EQ(resource->AlertQueue(), std::vector<Alert>{Alert::LowFood});
    engine.RunFrames(5 * kSecond + 2);
    EXPECT_EQ(resource->AlertShowing(), Alert::LowFood);
    EXPECT_TRUE(Called("dipped LowFood"));
    EXPECT_EQ(std::count(alerts.Calls.begin(), alerts.Calls.end(), "dipped LowPower"), 1)
        << "power, still short, is not raised again";
}

TEST_F(ResourceAlertsTest, RecoveryEndsTheCurrentAlertAtOnce) {
    Start(9, 50, 50);
    engine.RunFrames(kSecond);
    // 9 + 1 = 10 exactly meets the requirement, which counts as enough.
    resource->DirectAdd(ResourceType::Power, 1, true);
    engine.RunFrames(1);
    EXPECT_EQ(resource->AlertShowing(), Alert::None);
    EXPECT_TRUE(Called("clear LowPower"));
    EXPECT_TRUE(resource->HaveRequired(ResourceType::Power));
}

TEST_F(ResourceAlertsTest, AllThreeShortGiveOneLowAllUntilOneRecovers) {
    Start(0, 0, 0);
    engine.RunFrames(1);
    EXPECT_EQ(resource->AlertShowing(), Alert::LowAll);
    EXPECT_EQ(resource->AlertQueue(), std::vector<Alert>{Alert::LowAll});
    resource->AlertCallback();
    EXPECT_TRUE(Called("warning low all 9"));
    engine.RunFrames(20 * kSecond);
    EXPECT_EQ(resource->AlertShowing(), Alert::LowAll) << "its clock does not run while all stay short";

    resource->DirectAdd(ResourceType::Roads, 50, true);
    engine.RunFrames(1);
    EXPECT_EQ(resource->AlertShowing(), Alert::None);
    EXPECT_TRUE(Called("clear LowAll"));
    // Eleven seconds outlast the ten-second pause, so the silence comes from the two shortages
    // being old and not from the pause.
    engine.RunFrames(11 * kSecond);
    EXPECT_EQ(resource->AlertShowing(), Alert::None)
        << "power and food, short all along, are not raised again until they recover and drop";
}

TEST_F(ResourceAlertsTest, HiddenAndPausedResourcesRaiseNothing) {
    resource->HidePower = true;
    // All three stocks are empty, which would give the combined alert if hidden power were
    // counted.
    Start(0, 0, 0);
    engine.RunFrames(1);
    EXPECT_NE(resource->AlertShowing(), Alert::LowAll) << "a hidden resource never counts as short";
    EXPECT_FALSE(Called("dipped LowPower"));

    resource->ResourceDemandPaused = true;
    // Snapshot and clock are compared over a full second, so a paused resource must neither
    // consume nor let its alert time run.
    const Resource::Snapshot before = resource->TakeSnapshot();
    const float clock = resource->AlertTimer();
    engine.RunFrames(kSecond);
    EXPECT_EQ(resource->TakeSnapshot(), before);
    EXPECT_EQ(resource->AlertTimer(), clock);
}

TEST_F(ResourceAlertsTest, LoadingACityResetsTheAlertState) {
    Start(0, 50, 50);
    engine.RunFrames(1);
    ASSERT_EQ(resource->AlertShowing(), Alert::LowPower);
    // A second Init in mid-alert must clear the alert, its queue and its clock. Power counts as
    // sufficient again even at 0, until the next frame judges it, so the alert is raised afresh
    // without a leftover pause.
    Start(0, 50, 50);
    EXPECT_TRUE(Called("clear LowPower"));
    EXPECT_TRUE(resource->AlertQueue().empty());
    EXPECT_EQ(resource->AlertTimer(), 0.0f);
    EXPECT_TRUE(resource->HaveRequired(ResourceType::Power));
    engine.RunFrames(1);
    EXPECT_EQ(resource->AlertShowing(), Alert::LowPower) << "the next city's first shortage alerts at once";
}

TEST_F(ResourceAlertsTest, ConsumptionTakesWholeUnitsWithoutDebt) {
    // At 0.3 per second, 3 s use 0.9 units and take nothing; 3.5 s use 1.05 and take one whole
    // unit, 50 to 49.
    city.Buildings.back().PowerUsagePerSec = 0.3f;
    Start(50, 50, 50);
    engine.RunFrames(3 * kSecond);
    EXPECT_EQ(resource->LevelPower(), 50) << "0.9 units not yet taken";
    engine.RunFrames(kSecond / 2);
    EXPECT_EQ(resource->LevelPower(), 49);

    resource->Init(0, 50, 50, 100, 100, 100);
    resource->UpdateSupplyAndDemand(true);
    engine.RunFrames(10 * kSecond);
    resource->DirectAdd(ResourceType::Power, 20, true);
    engine.RunFrames(1);
    // A debt of 3 units would leave 17. The bound of 19 allows one unit for a fraction that
    // completes on this frame.
    EXPECT_GE(resource->LevelPower(), 19) << "an empty stock built up no debt (3 units in 10 s)";
}

TEST_F(ResourceAlertsTest, ShortStockConsumesFasterByTheCriticalCurve) {
    city.Buildings.back().PowerUsagePerSec = 1.0f;
    // A constant curve makes the factor 3 at any shortage, so the rate is 1 x 3 per second and one
    // second takes 9 down to 6.
    resource->m_powerCriticalDemand = platform::AnimationCurve::Constant(0.0f, 1.0f, 3.0f);
    Start(9, 50, 50);
    EXPECT_FLOAT_EQ(resource->GetAdjustedConsumeRate(ResourceType::Power), 3.0f);
    engine.RunFrames(kSecond);
    EXPECT_EQ(resource->LevelPower(), 6);
    resource->InfinitePower = true;
    engine.RunFrames(kSecond);
    EXPECT_EQ(resource->LevelPower(), 6) << "an infinite resource is not consumed";
}

TEST_F(ResourceAlertsTest, StatusLinesReportChangesAndClearAfterFourSeconds) {
    Start(50, 50, 50);
    EXPECT_TRUE(resource->StatusText(ResourceType::Power).empty()) << "the first recompute reports nothing";
    const int notices = hud.StatusNotices;
    city.Buildings.back().PowerUsagePerSec = 0.5f;
    // Passing false makes the recompute compare with the previous one, so the rise in usage from 0
    // to 0.5 is reported for power alone.
    resource->UpdateSupplyAndDemand(false);
    EXPECT_EQ(resource->StatusText(ResourceType::Power), "Demand increased");
    EXPECT_TRUE(resource->StatusText(ResourceType::Food).empty());
    EXPECT_GT(hud.StatusNotices, notices) << "the bars are told to look again";
    // 230 frames stay below the 240 of four seconds and the next 12 go past them; clearing the
    // line sends exactly one more notice.
    engine.RunFrames(4 * kSecond - 10);
    EXPECT_EQ(resource->StatusText(ResourceType::Power), "Demand increased");
    const int beforeClear = hud.StatusNotices;
    engine.RunFrames(12);
    EXPECT_TRUE(resource->StatusText(ResourceType::Power).empty());
    EXPECT_EQ(hud.StatusNotices, beforeClear + 1);
}

TEST_F(ResourceAlertsTest, NotchesSitAtRequirementOverStorage) {
    Start(50, 50, 50);
    engine.RunFrames(1);
    // Requirement 10 over storage 100.
    EXPECT_FLOAT_EQ(resource->NotchRatio(ResourceType::Power), 0.1f);
    EXPECT_FLOAT_EQ(Resource::NotchRatio(3, 0), 1.0f) << "a requirement on an empty storage is full";
    EXPECT_FLOAT_EQ(Resource::NotchRatio(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(Resource::NotchRatio(250, 100), 1.0f) << "clamped to the bar";
    EXPECT_FLOAT_EQ(resource->NotchRatio(ResourceType::Attraction), 0.0f);
}

TEST_F(ResourceAlertsTest, TitleScreenCityLosesPowerForOneFrameEveryHalfMinuteOrSo) {
    Session title;
    // The local session must stop being current before it goes out of scope, so the fixture's own
    // is put back at the end. The checks between are EXPECTs, which do not return early and skip
    // that step.
    Session::SetCurrent(&title);
    Start(100, 50, 50);
    int cuts = 0;
    for (int frame = 0; frame < 61 * kSecond; ++frame) {
        engine.RunFrame();
        // Counts frames and not events, so the upper bound of 2 also fails a cut that lasts longer
        // than a frame or two.
        cuts += city.PowerLevels[3] == 0.0f ? 1 : 0;
    }
    EXPECT_GE(cuts, 1);
    EXPECT_LE(cuts, 2);
    EXPECT_EQ(resource->AlertShowing(), Alert::None) << "nothing is alerted on the title screen";
    Session::SetCurrent(&m_session);
}

} // namespace
