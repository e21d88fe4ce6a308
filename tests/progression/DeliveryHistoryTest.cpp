/*
 * Checks which delivery reports the history component keeps when reports are added, a new game
 * starts or a save is restored. Each test gets a fresh engine and one DeliveryHistory attached to
 * a game object. The tests switch the test-features override on before expecting a report to stay,
 * because with it off AddReport stores nothing. Reports differ by number alone, so the number at
 * index 0 tells which entry is the oldest one left.
 */
#include "progression/DeliveryHistory.h"

#include "core/GameContext.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

namespace {

DeliveryReport Report(int number) {
    DeliveryReport report;
    report.deliveryNumber = number;
    return report;
}

class DeliveryHistoryTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Log::SetConsoleEnabled(false);
        m_history = platform::GameObject::Create("DeliveryHistory")->AddComponent<DeliveryHistory>();
    }
    void TearDown() override {
        // The override is set through a static call and is not held by the fixture, so without
        // this reset one test's value would reach the next.
        GameContext::OverrideTestFeatures(std::nullopt);
        platform::Log::SetConsoleEnabled(true);
    }

    platform::Engine m_engine;
    DeliveryHistory* m_history = nullptr;
};

TEST_F(DeliveryHistoryTest, ReportsAreKeptOnlyWithTestFeatures) {
    GameContext::OverrideTestFeatures(false);
    m_history->AddReport(Report(1));
    EXPECT_EQ(m_history->ReportCount(), 0);

    GameContext::OverrideTestFeatures(true);
    m_history->AddReport(Report(1));
    m_history->AddReport(Report(2));
    EXPECT_EQ(m_history->ReportCount(), 2);
    EXPECT_EQ(m_history->GetReport(0).deliveryNumber, 1);
    m_history->ResetForNewGame();
    EXPECT_EQ(m_history->ReportCount(), 0);
}

TEST_F(DeliveryHistoryTest, TheListKeepsTheNewestTwoHundredReports) {
    GameContext::OverrideTestFeatures(true);
    for (int number = 1; number <= 205; ++number) {
        m_history->AddReport(Report(number));
    }
    EXPECT_EQ(m_history->ReportCount(), 200);
    // 205 added and 200 kept drops numbers 1 to 5 from the front, so index 0 holds 6.
    EXPECT_EQ(m_history->GetReport(0).deliveryNumber, 6);
    EXPECT_EQ(m_history->GetReport(199).deliveryNumber, 205);

    std::vector<DeliveryReport> saved;
    for (int number = 1; number <= 230; ++number) {
        saved.push_back(Report(number));
    }
    // A save can hold more than the limit, and Restore trims it from the old end too: 230 - 200 =
    // 30 go, leaving 31 first.
    const DeliveryHistory::Snapshot record{saved};
    m_history->Restore(&record);
    EXPECT_EQ(m_history->ReportCount(), 200);
    EXPECT_EQ(m_history->GetReport(0).deliveryNumber, 31);
}

TEST_F(DeliveryHistoryTest, RestoreReplacesKeepsOrClearsByWhatTheSaveHolds) {
    GameContext::OverrideTestFeatures(true);
    m_history->AddReport(Report(1));

    // A snapshot without a report list differs from a null one: it leaves the current report in
    // place.
    const DeliveryHistory::Snapshot withoutReports;
    m_history->Restore(&withoutReports);
    EXPECT_EQ(m_history->ReportCount(), 1);

    const DeliveryHistory::Snapshot saved{std::vector{Report(7), Report(8)}};
    m_history->Restore(&saved);
    ASSERT_EQ(m_history->ReportCount(), 2);
    EXPECT_EQ(m_history->GetReport(0).deliveryNumber, 7);
    EXPECT_EQ(m_history->TakeSnapshot().Reports->size(), 2u);

    // A save written without test features has no history: the other city's reports must not stay.
    m_history->Restore(nullptr);
    EXPECT_EQ(m_history->ReportCount(), 0);
}

} // namespace
