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

// The parts of the effects pass, charged on their own within it.
enum class GlEffectPart {
    // Copies, blits and post-effect draws, and what the processor does between them and the next pass (after
    // the last camera: building the UI draw list)
    Other,
    Bloom,     // what glows, its downsampled blur and the probe of it
    Composite, // edge smoothing, vignette and frame over the whole picture
    Glow,      // the blur added where something glows
};

// What the renderer has sent to the GPU so far: running counts, read at every switch of pass.
struct GlWorkCount {
    std::uint64_t Draws = 0;
    std::uint64_t Triangles = 0;
};

// Cost of each pass of the GL frame, in wall-clock time and in processor time of the whole process (a
// software renderer's threads included, so the cores a pass keeps busy show even on a loaded machine). Each
// switch of pass waits for the GPU (glFinish), so a pass is charged its real cost rather than the moment its
// commands were queued: that stalls the pipeline, so this runs only when asked for (--frame-timings).
// Each pass also counts its draw calls and triangles and, where the context has occlusion queries, the
// fragments it shaded: per screen pixel, that is the pass's overdraw. Besides the whole run's averages, the
// last stretch of kStretchFrames frames is kept on its own, so that a run through the title into a city can
// show the city's steady frame.
class GlFrameTimings {
public:
    static constexpr int kPassCount = 4;
    static constexpr int kEffectPartCount = 4;
    static constexpr int kStretchFrames = 120;

    // `work` reads the renderer's running counts.
    GlFrameTimings(std::function<GlWorkCount()> work, bool countFragments);
    ~GlFrameTimings();
    GlFrameTimings(const GlFrameTimings&) = delete;
    GlFrameTimings& operator=(const GlFrameTimings&) = delete;

    void BeginFrame();
    // Charges the time since the last switch to the current pass and starts `pass`.
    void Switch(GlPass pass);
    // Inside the effects pass: charges the time since the last switch to the current part and starts `part`.
    // Each effects pass starts in GlEffectPart::Other.
    void SwitchPart(GlEffectPart part);
    void EndFrame();

    int Frames() const { return m_total.Frames; }
    // Averages a frame of the whole run, in milliseconds.
    double PassMilliseconds(GlPass pass) const { return m_total.Milliseconds(pass); }
    double PassCpuMilliseconds(GlPass pass) const { return m_total.CpuMilliseconds(pass); }
    double PartCpuMilliseconds(GlEffectPart part) const { return m_total.PartCpuMilliseconds(part); }
    double PassDraws(GlPass pass) const { return m_total.Average(m_total.Draws, pass); }
    double PassTriangles(GlPass pass) const { return m_total.Average(m_total.Triangles, pass); }
    // Fragments shaded per screen pixel of a `pixels`-pixel screen; 0 without occlusion queries.
    double PassOverdraw(GlPass pass, int pixels) const;
    // From one frame's start to the next: the whole frame, game update included.
    double IntervalMilliseconds() const { return m_total.IntervalMilliseconds(); }
    // Each pass's average cost and share of the render time, and the frame rate, over the whole run.
    std::string Report(int width, int height) const;
    // Whether a stretch of kStretchFrames frames has ended since the last TakeStretchReport.
    bool StretchComplete() const { return m_stretch.Frames >= kStretchFrames; }
    // The same report over the last stretch; starts the next one.
    std::string TakeStretchReport(int width, int height);

private:
    struct Mark {
        std::chrono::steady_clock::time_point Wall;
        double Cpu = 0.0;
    };
    struct Totals {
        std::array<double, kPassCount> Seconds{};
        std::array<double, kPassCount> CpuSeconds{};
        std::array<double, kEffectPartCount> PartCpuSeconds{};
        std::array<std::uint64_t, kPassCount> Draws{};
        std::array<std::uint64_t, kPassCount> Triangles{};
        std::array<std::uint64_t, kPassCount> Fragments{};
        int Frames = 0;
        int Intervals = 0;
        std::chrono::steady_clock::time_point FirstFrame;
        std::chrono::steady_clock::time_point LastFrame;

        void Begin(std::chrono::steady_clock::time_point now);
        double Milliseconds(GlPass pass) const;
        double CpuMilliseconds(GlPass pass) const;
        double PartCpuMilliseconds(GlEffectPart part) const;
        double Average(const std::array<std::uint64_t, kPassCount>& counts, GlPass pass) const;
        double IntervalMilliseconds() const;
    };

    static Mark Now();
    void Charge(const Mark& now);
    void StartQuery();
    void FinishQuery();
    std::string Describe(const Totals& totals, const char* span, int width, int height) const;

    Totals m_total;
    Totals m_stretch;
    std::function<GlWorkCount()> m_work;
    GlWorkCount m_workMark;
    unsigned int m_query = 0;
    bool m_queryRunning = false;
    GlPass m_current = GlPass::World;
    GlEffectPart m_part = GlEffectPart::Other;
    Mark m_mark;
    bool m_inFrame = false;
};

} // namespace platform::sdl
