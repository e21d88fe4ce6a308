#include "platform/sdl/GlFrameTimings.h"

#include "DesktopWindowFixture.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

class GlFrameTimingsTest : public platform::testing::DesktopWindowFixture {};

TEST_F(GlFrameTimingsTest, ChargesEachPassAndReportsEveryPassAndTheFrameRate) {
    GlWorkCount work;
    GlFrameTimings timings([&work] { return work; }, true);
    timings.Switch(GlPass::Ui);
    EXPECT_EQ(timings.Frames(), 0) << "a switch outside a frame is ignored";
    for (int frame = 0; frame < 3; ++frame) {
        timings.BeginFrame();
        m_engine.RunFrame();
        work.Draws += 4;
        work.Triangles += 100;
        timings.Switch(GlPass::Effects);
        timings.Switch(GlPass::Effects);
        work.Draws += 1;
        work.Triangles += 2;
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
    EXPECT_DOUBLE_EQ(timings.PassTriangles(GlPass::World), 100.0);
    EXPECT_DOUBLE_EQ(timings.PassTriangles(GlPass::Effects), 2.0);
    EXPECT_GE(timings.PassOverdraw(GlPass::World, kWidth * kHeight), 0.0);
    const std::string report = timings.Report(kWidth, kHeight);
    for (const char* part : {"over 3 frames at 800 x 600", "world", "effects", "ui", "present", "draws",
                             "triangles", "fragments per pixel", "per second"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << " in: " << report;
    }
}

TEST_F(GlFrameTimingsTest, ReportsEachStretchOfFramesOnItsOwnBesideTheWholeRun) {
    GlWorkCount work;
    GlFrameTimings timings([&work] { return work; }, false);
    const auto frame = [&](std::uint64_t draws) {
        timings.BeginFrame();
        work.Draws += draws;
        timings.EndFrame();
    };
    for (int i = 0; i < GlFrameTimings::kStretchFrames - 1; ++i) {
        frame(1);
        EXPECT_FALSE(timings.StretchComplete()) << "after frame " << i + 1;
    }
    frame(1);
    ASSERT_TRUE(timings.StretchComplete());
    const std::string first = timings.TakeStretchReport(kWidth, kHeight);
    EXPECT_NE(first.find("over the last 120 frames"), std::string::npos) << first;
    EXPECT_NE(first.find(" 1.0 draws"), std::string::npos) << first;
    EXPECT_EQ(first.find("fragments per pixel"), std::string::npos) << "no queries asked for: " << first;
    EXPECT_FALSE(timings.StretchComplete()) << "taking the report starts the next stretch";

    for (int i = 0; i < GlFrameTimings::kStretchFrames; ++i) {
        frame(3);
    }
    const std::string second = timings.TakeStretchReport(kWidth, kHeight);
    EXPECT_NE(second.find(" 3.0 draws"), std::string::npos) << "only the stretch's own frames: " << second;
    EXPECT_DOUBLE_EQ(timings.PassDraws(GlPass::World), 2.0) << "the whole run's average";
    EXPECT_EQ(timings.Frames(), 2 * GlFrameTimings::kStretchFrames);
}

} // namespace
} // namespace platform::sdl
