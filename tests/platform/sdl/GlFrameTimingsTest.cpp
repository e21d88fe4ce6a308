#include "platform/sdl/GlFrameTimings.h"

#include "DesktopWindowFixture.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

class GlFrameTimingsTest : public platform::testing::DesktopWindowFixture {};

TEST_F(GlFrameTimingsTest, ChargesEachPassAndReportsEveryPassAndTheFrameRate) {
    GlFrameTimings timings;
    timings.Switch(GlPass::Ui);
    EXPECT_EQ(timings.Frames(), 0) << "a switch outside a frame is ignored";
    for (int frame = 0; frame < 3; ++frame) {
        timings.BeginFrame();
        m_engine.RunFrame();
        timings.Switch(GlPass::Effects);
        timings.Switch(GlPass::Effects);
        timings.Switch(GlPass::Ui);
        timings.Switch(GlPass::Present);
        timings.EndFrame();
    }
    EXPECT_EQ(timings.Frames(), 3);
    EXPECT_GT(timings.PassMilliseconds(GlPass::World), 0.0) << "the engine's frame ran inside the world pass";
    EXPECT_GT(timings.IntervalMilliseconds(), 0.0);
    const std::string report = timings.Report(kWidth, kHeight);
    for (const char* part :
         {"over 3 frames at 800 x 600", "world", "effects", "ui", "present", "per second"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << " in: " << report;
    }
}

} // namespace
} // namespace platform::sdl
