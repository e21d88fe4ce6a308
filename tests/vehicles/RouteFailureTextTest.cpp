/*
 * Checks what a failed route leaves behind: an error in the log and, for a queued car, a red line
 * in the on-screen debug text. The first test pushes a queued car into two route failures through
 * its own calls and compares both outputs with the same reason string. The second hands a reason
 * straight to the failure handler of a highway car and expects no screen text.
 */
#include "core/Utils.h"
#include "platform/math/Color.h"
#include "platform/scene/Log.h"
#include "platform/text/Format.h"
#include "support/FakeGameContext.h"
#include "vehicles/QueueComponent.h"
#include "vehicles/VehicleFixture.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The bare map has no roads: a queued car can find no way to the gate nor back out.
class RouteFailureTextTest : public vehicle_test::VehicleFixture {
protected:
    void SetUp() override {
        VehicleFixture::SetUp();
        QueueComponent::RegisterKind();
    }

    // Builds the whole expected text, colour and newline included, so the equality check also
    // fails when a line is added twice.
    static std::string Red(const Vehicle& car, const char* reason) {
        return Utils::RichTextColor(platform::Format("vehicle [{0}] {1}", car.m_spawnId, reason),
                                    platform::Color::Red()) +
               "\n";
    }

    support::FakeGameContext m_context;
};

TEST_F(RouteFailureTextTest, AFailedQueueRouteIsLoggedAndAddedInRedToTheDebugText) {
    const struct {
        const char* Reason;
        void (*Fail)(Vehicle&);
    } cases[] = {
        {"failed to calculate path for QUEUE ENTRY",
         [](Vehicle& car) {
             car.StartPath(WRPType::None);
         }},
        {"failed to calculate path for QUEUE EXIT",
         [](Vehicle& car) {
             car.SendMessage(VehicleMessage::LeaveCity);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::QueueCommute);
        // The context outlives a case, so text from the previous one would spoil the exact
        // comparison.
        m_context.ScreenText.clear();
        platform::LogCapture log;
        c.Fail(*car);
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                                 platform::Format("vehicle [{0}] {1}", car->m_spawnId, c.Reason)));
        EXPECT_EQ(m_context.ScreenText, Red(*car, c.Reason));
    }
}

TEST_F(RouteFailureTextTest, AFailureLoggedOnlyLeavesTheDebugTextAlone) {
    Vehicle* car = Vehicle::Spawn(EntityType::Citizen0_1, Vehicle::DriveType::Highway);
    car->OnRouteFailure("Highway failed - no RoadLine");
    EXPECT_TRUE(m_context.ScreenText.empty());
}

} // namespace
