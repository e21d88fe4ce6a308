#include "platform/sdl/GlFrameTimings.h"

#include "DesktopWindowFixture.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

class GlFrameTimingsTest : public platform::testing::DesktopWindowFixture {};

TEST_F(GlFrameTimingsTest, ChargesEachPassAndReportsEveryPassAndTheFrameRate) {
    std::uint64_t draws = 0;
    GlFrameTimings timings([&draws] { return draws; }, true);
    timings.Switch(GlPass::Ui);
    EXPECT_EQ(timings.Frames(), 0) << "a switch outside a frame is ignored";
    for (int frame = 0; frame < 3; ++frame) {
        timings.BeginFrame();
        m_engine.RunFrame();
        draws += 4;
        timings.Switch(GlPass::Effects);
        timings.Switch(GlPass::Effects);
        draws += 1;
        timings.Switch(GlPass::Ui);
        timings.Switch(GlPass::Present);
        timings.EndFrame();
    }
    EXPECT_EQ(timings.Frames(), 3);
    EXPECT_GT(timings.PassMilliseconds(GlPass::World), 0.0) << "the engine's frame ran inside the world pass";
    EXPECT_GT(timings.IntervalMilliseconds(), 0.0);
    EXPECT_DOUBLE_EQ(timings.PassDraws(GlPass::World), 4.0);
    EXPECT_DOUBLE_EQ(timings.PassDraws(GlPass::Effects), 1.0);
    EXPECT_DOUBLE_EQ(timings.PassDraws(GlPass::Ui), 0.0);
    EXPECT_GE(timings.PassOverdraw(GlPass::World, kWidth * kHeight), 0.0);
    const std::string report = timings.Report(kWidth, kHeight);
    for (const char* part : {"over 3 frames at 800 x 600", "world", "effects", "ui", "present", "draws",
                             "fragments per pixel", "per second"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << " in: " << report;
    }
}

} // namespace
} // namespace platform::sdl
