/*
 * Runs GlFrameTimings through hand-made frames and checks what it charges to each pass, to each
 * part of the effects pass and to each stretch of frames. A frame opens with BeginFrame in the
 * world pass, Switch and SwitchPart move the charge on, and EndFrame closes it; the results are
 * averages per frame. Draw and triangle counts come from a callback over a running total that the
 * tests raise themselves, so those can be compared exactly, while times are mostly checked against
 * bounds.
 */
#include "platform/sdl/GlFrameTimings.h"

#include "DesktopWindowFixture.h"

#include <ctime>

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

class GlFrameTimingsTest : public platform::testing::DesktopWindowFixture {};

// Counts processor time used by the whole process, not time on the wall, so waiting or being
// scheduled out does not add to it.
double ProcessSeconds() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
}

// Keeps the processor busy for `milliseconds` of this process's time, so that there is something to charge.
void Busy(double milliseconds) {
    // Spinning is needed here: a sleep would use almost no processor time, and the clock being
    // watched would hardly move.
    const double until = ProcessSeconds() + milliseconds / 1000.0;
    while (ProcessSeconds() < until) {
    }
}

TEST_F(GlFrameTimingsTest, ChargesEachPassAndReportsEveryPassAndTheFrameRate) {
    GlWorkCount work;
    // The lambda holds a reference, so the timings see the running total as it stands at each
    // call. The totals are never reset between frames; a pass is charged with the growth while it
    // was current.
    GlFrameTimings timings([&work] { return work; }, true);
    timings.Switch(GlPass::Ui);
    EXPECT_EQ(timings.Frames(), 0) << "a switch outside a frame is ignored";
    for (int frame = 0; frame < 3; ++frame) {
        timings.BeginFrame();
        m_engine.RunFrame();
        // No Switch has been made since BeginFrame, so these 4 draws and 100 triangles belong to
        // the world pass. Over three frames the total is 12 draws, an average of 4.
        work.Draws += 4;
        work.Triangles += 100;
        timings.Switch(GlPass::Effects);
        // Switching to the pass already running must change nothing: the effects pass still ends
        // up with 1 draw and 2 triangles per frame.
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

// The effects pass is charged part by part: each part its own time, the parts adding up to the pass, a switch
// of part outside the pass ignored, and each effects pass starting in the part for other work.
TEST_F(GlFrameTimingsTest, SplitsTheEffectsPassIntoItsParts) {
    GlFrameTimings timings(nullptr, false);
    constexpr double kBusyMs = 4.0;
    for (int frame = 0; frame < 2; ++frame) {
        timings.BeginFrame();
        // Made during the world pass, so it must not take effect: the busy time that follows stays
        // with the world.
        timings.SwitchPart(GlEffectPart::Glow);
        Busy(kBusyMs);
        timings.Switch(GlPass::Effects);
        timings.SwitchPart(GlEffectPart::Bloom);
        Busy(kBusyMs);
        timings.SwitchPart(GlEffectPart::Composite);
        Busy(2.0 * kBusyMs);
        timings.Switch(GlPass::Ui);
        // If this were remembered, the effects pass opened next would begin in the glow part and
        // the last busy stretch would be charged there instead of to other work.
        timings.SwitchPart(GlEffectPart::Glow);
        timings.Switch(GlPass::Effects);
        Busy(kBusyMs);
        timings.EndFrame();
    }
    // Each frame spends 4 ms in the world and 16 ms in effects: 4 in bloom, 8 in composite and 4
    // in other work from the second effects pass.
    ASSERT_EQ(timings.Frames(), 2);
    struct Expected {
        GlEffectPart Part;
        double AtLeastMs;
    };
    for (const Expected expected :
         {Expected{GlEffectPart::Bloom, kBusyMs}, Expected{GlEffectPart::Composite, 2 * kBusyMs},
          Expected{GlEffectPart::Other, kBusyMs}}) {
        EXPECT_GE(timings.PartCpuMilliseconds(expected.Part), expected.AtLeastMs * 0.99)
            << "part " << static_cast<int>(expected.Part);
    }
    EXPECT_DOUBLE_EQ(timings.PartCpuMilliseconds(GlEffectPart::Glow), 0.0)
        << "the glow part was only switched to outside the effects pass";
    // The world has 4 ms of its own, so a limit of 8 leaves room for overhead but would be passed
    // if the 16 ms of effects were charged here as well.
    EXPECT_LT(timings.PassCpuMilliseconds(GlPass::World), kBusyMs * 2.0)
        << "the world pass kept its own time";
    const double parts = timings.PartCpuMilliseconds(GlEffectPart::Other) +
                         timings.PartCpuMilliseconds(GlEffectPart::Bloom) +
                         timings.PartCpuMilliseconds(GlEffectPart::Composite) +
                         timings.PartCpuMilliseconds(GlEffectPart::Glow);
    EXPECT_NEAR(parts, timings.PassCpuMilliseconds(GlPass::Effects), 1e-9);
    const std::string report = timings.Report(kWidth, kHeight);
    for (const char* part : {"(other", "bloom", "composite", "glow"}) {
        EXPECT_NE(report.find(part), std::string::npos) << part << " in: " << report;
    }
}

TEST_F(GlFrameTimingsTest, ReportsEachStretchOfFramesOnItsOwnBesideTheWholeRun) {
    GlWorkCount work;
    GlFrameTimings timings([&work] { return work; }, false);
    // Raises the running total between BeginFrame and EndFrame without a switch, so the draws all
    // count for the world pass.
    const auto frame = [&](std::uint64_t draws) {
        timings.BeginFrame();
        work.Draws += draws;
        timings.EndFrame();
    };
    // Stops one frame short, at 119 of 120, to show that a stretch completes exactly on its last
    // frame and not before.
    for (int i = 0; i < GlFrameTimings::kStretchFrames - 1; ++i) {
        frame(1);
        EXPECT_FALSE(timings.StretchComplete()) << "after frame " << i + 1;
    }
    frame(1);
    ASSERT_TRUE(timings.StretchComplete());
    const std::string first = timings.TakeStretchReport(kWidth, kHeight);
    EXPECT_NE(first.find("over the last 120 frames"), std::string::npos) << first;
    // The leading space keeps a figure such as 11.0 from matching.
    EXPECT_NE(first.find(" 1.0 draws"), std::string::npos) << first;
    EXPECT_EQ(first.find("fragments per pixel"), std::string::npos) << "no queries asked for: " << first;
    EXPECT_FALSE(timings.StretchComplete()) << "taking the report starts the next stretch";

    for (int i = 0; i < GlFrameTimings::kStretchFrames; ++i) {
        frame(3);
    }
    const std::string second = timings.TakeStretchReport(kWidth, kHeight);
    EXPECT_NE(second.find(" 3.0 draws"), std::string::npos) << "only the stretch's own frames: " << second;
    // 120 frames of 1 draw and 120 of 3 make 480 draws over 240 frames, so 2.0: taking a stretch's
    // report leaves the totals of the whole run alone.
    EXPECT_DOUBLE_EQ(timings.PassDraws(GlPass::World), 2.0) << "the whole run's average";
    EXPECT_EQ(timings.Frames(), 2 * GlFrameTimings::kStretchFrames);
}

} // namespace
} // namespace platform::sdl
