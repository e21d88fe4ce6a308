#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace platform::sdl {

// The renderer's passes, in the order a frame runs them.
enum class GlPass {
    World,   // clears and the cameras' draw lists, particles and world text
    Effects, // image effects and blits: bloom, vignette, frame, edge smoothing, post-effect copies
    Ui,      // the UI draw list
    Present, // the copy to the window and the buffer swap
};

// Cost of each pass of the GL frame, in wall-clock time and in processor time of the whole process (a
// software renderer's threads included, so the cores a pass keeps busy show even on a loaded machine). Each
// switch of pass waits for the GPU (glFinish), so a pass is charged its real cost rather than the moment its
// commands were queued: that stalls the pipeline, so this runs only when asked for (--frame-timings).
// Each pass also counts its draw calls and, where the context has occlusion queries, the fragments it
// shaded: per screen pixel, that is the pass's overdraw.
class GlFrameTimings {
public:
    static constexpr int kPassCount = 4;

    // `drawCalls` reads the renderer's running count of draw calls.
    GlFrameTimings(std::function<std::uint64_t()> drawCalls, bool countFragments);
    ~GlFrameTimings();
    GlFrameTimings(const GlFrameTimings&) = delete;
    GlFrameTimings& operator=(const GlFrameTimings&) = delete;

    void BeginFrame();
    // Charges the time since the last switch to the current pass and starts `pass`.
    void Switch(GlPass pass);
    void EndFrame();

    int Frames() const { return m_frames; }
    // Averages a frame, in milliseconds.
    double PassMilliseconds(GlPass pass) const;
    double PassCpuMilliseconds(GlPass pass) const;
    double PassDraws(GlPass pass) const;
    // Fragments shaded per screen pixel of a `pixels`-pixel screen; 0 without occlusion queries.
    double PassOverdraw(GlPass pass, int pixels) const;
    // From one frame's start to the next: the whole frame, game update included.
    double IntervalMilliseconds() const;
    // Each pass's average cost and share of the render time, and the frame rate.
    std::string Report(int width, int height) const;

private:
    struct Mark {
        std::chrono::steady_clock::time_point Wall;
        double Cpu = 0.0;
    };

    static Mark Now();
    void Charge(const Mark& now);
    void StartQuery();
    void FinishQuery();

    std::array<double, kPassCount> m_seconds{};
    std::array<double, kPassCount> m_cpuSeconds{};
    std::array<std::uint64_t, kPassCount> m_draws{};
    std::array<std::uint64_t, kPassCount> m_fragments{};
    std::function<std::uint64_t()> m_drawCalls;
    std::uint64_t m_drawMark = 0;
    unsigned int m_query = 0;
    bool m_queryRunning = false;
    GlPass m_current = GlPass::World;
    Mark m_mark;
    std::chrono::steady_clock::time_point m_firstFrame;
    std::chrono::steady_clock::time_point m_lastFrame;
    bool m_inFrame = false;
    int m_frames = 0;
    int m_intervals = 0;
};

} // namespace platform::sdl
