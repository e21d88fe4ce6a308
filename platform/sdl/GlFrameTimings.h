#pragma once

#include <array>
#include <chrono>
#include <string>

namespace platform::sdl {

// The renderer's passes, in the order a frame runs them.
enum class GlPass {
    World,   // clears and the cameras' draw lists, particles and world text
    Effects, // image effects and blits: bloom, vignette, frame, post-effect copies
    Ui,      // the UI draw list
    Present, // the copy to the window and the buffer swap
};

// Wall-clock cost of each pass of the GL frame. Each switch of pass waits for the GPU (glFinish) so the time
// of a pass is its real cost, not the moment its commands were queued: that stalls the pipeline, so this
// runs only when asked for (the program's --frame-timings).
class GlFrameTimings {
public:
    static constexpr int kPassCount = 4;

    void BeginFrame();
    // Charges the time since the last switch to the current pass and starts `pass`.
    void Switch(GlPass pass);
    void EndFrame();

    int Frames() const { return m_frames; }
    // Average milliseconds a frame spent in the pass.
    double PassMilliseconds(GlPass pass) const;
    // Average milliseconds from one frame's start to the next, the whole frame (game update included).
    double IntervalMilliseconds() const;
    // One line: each pass's average cost and share of the render time, and the frame rate.
    std::string Report(int width, int height) const;

private:
    using Clock = std::chrono::steady_clock;

    void Charge(Clock::time_point now);

    std::array<double, kPassCount> m_seconds{};
    GlPass m_current = GlPass::World;
    Clock::time_point m_mark;
    Clock::time_point m_firstFrame;
    Clock::time_point m_lastFrame;
    bool m_inFrame = false;
    int m_frames = 0;
    int m_intervals = 0;
};

} // namespace platform::sdl
