/*
 * Charges the time, processor time, draws, triangles and fragments of a GL frame to the pass that
 * caused them. BeginFrame() sets a mark, each switch charges what has passed since the mark to the
 * outgoing pass or part and moves the mark on, and EndFrame() charges the rest and counts the
 * frame. Every charge goes into two sets of totals, the whole run and the current stretch, from
 * which the reports take their averages. A GL context must be current throughout, from
 * construction to destruction.
 */
#include "platform/sdl/GlFrameTimings.h"

#include "platform/text/Format.h"

#include <ctime>

#include <epoxy/gl.h>

namespace platform::sdl {

namespace {

constexpr std::array<const char*, GlFrameTimings::kPassCount> kPassNames = {"world", "effects", "ui",
                                                                            "present"};
constexpr std::array<const char*, GlFrameTimings::kEffectPartCount> kPartNames = {"other", "bloom",
                                                                                  "composite", "glow"};

size_t Index(GlPass pass) {
    return static_cast<size_t>(pass);
}

size_t Index(GlEffectPart part) {
    return static_cast<size_t>(part);
}

} // namespace

// A query name of 0 stands for not counting fragments; StartQuery(), the destructor and the report
// test for it.
GlFrameTimings::GlFrameTimings(std::function<GlWorkCount()> work, bool countFragments)
    : m_work(std::move(work)) {
    if (countFragments) {
        glGenQueries(1, &m_query);
    }
}

GlFrameTimings::~GlFrameTimings() {
    if (m_query != 0) {
        glDeleteQueries(1, &m_query);
    }
}

void GlFrameTimings::StartQuery() {
    if (m_query != 0 && !m_queryRunning) {
        glBeginQuery(GL_SAMPLES_PASSED, m_query);
        m_queryRunning = true;
    }
}

// Has to run before m_current changes, because the samples go to the pass that is ending. Asking
// for the result waits until the GPU has it.
void GlFrameTimings::FinishQuery() {
    if (!m_queryRunning) {
        return;
    }
    glEndQuery(GL_SAMPLES_PASSED);
    m_queryRunning = false;
    GLuint64 samples = 0;
    glGetQueryObjectui64v(m_query, GL_QUERY_RESULT, &samples);
    m_total.Fragments[Index(m_current)] += samples;
    m_stretch.Fragments[Index(m_current)] += samples;
}

// The processor clock adds up all threads of the process, so a pass can use more processor time
// than wall time.
GlFrameTimings::Mark GlFrameTimings::Now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return {std::chrono::steady_clock::now(), static_cast<double>(cpu.tv_sec) + cpu.tv_nsec * 1e-9};
}

// Frames counts finished frames, so at the start of the third it is 2, which is also the number of
// intervals since the first start.
void GlFrameTimings::Totals::Begin(std::chrono::steady_clock::time_point now) {
    if (Frames == 0) {
        FirstFrame = now;
    } else {
        LastFrame = now;
        Intervals = Frames;
    }
}

void GlFrameTimings::BeginFrame() {
    // Work queued before the frame is finished here, so that it is not charged to the world pass.
    glFinish();
    m_mark = Now();
    m_total.Begin(m_mark.Wall);
    m_stretch.Begin(m_mark.Wall);
    m_current = GlPass::World;
    m_part = GlEffectPart::Other;
    m_inFrame = true;
    m_workMark = m_work ? m_work() : GlWorkCount{};
    StartQuery();
}

// Charges everything since the last mark to the current pass, so callers change m_current or
// m_part only afterwards. The work counts are running totals, hence the differences.
void GlFrameTimings::Charge(const Mark& now) {
    const size_t pass = Index(m_current);
    const double wall = std::chrono::duration<double>(now.Wall - m_mark.Wall).count();
    const double cpu = now.Cpu - m_mark.Cpu;
    const GlWorkCount work = m_work ? m_work() : GlWorkCount{};
    for (Totals* totals : {&m_total, &m_stretch}) {
        totals->Seconds[pass] += wall;
        totals->CpuSeconds[pass] += cpu;
        if (m_current == GlPass::Effects) {
            totals->PartCpuSeconds[Index(m_part)] += cpu;
        }
        totals->Draws[pass] += work.Draws - m_workMark.Draws;
        totals->Triangles[pass] += work.Triangles - m_workMark.Triangles;
    }
    m_mark = now;
    m_workMark = work;
}

void GlFrameTimings::Switch(GlPass pass) {
    if (!m_inFrame || pass == m_current) {
        return;
    }
    // The query is ended and the GPU waited for before the time is taken, so both waits count
    // towards the outgoing pass.
    FinishQuery();
    glFinish();
    Charge(Now());
    m_current = pass;
    m_part = GlEffectPart::Other;
    StartQuery();
}

// The fragment query keeps running here, since fragments are counted by pass and not by part.
void GlFrameTimings::SwitchPart(GlEffectPart part) {
    if (!m_inFrame || m_current != GlPass::Effects || part == m_part) {
        return;
    }
    glFinish();
    Charge(Now());
    m_part = part;
}

// A frame enters the averages only here. Without a BeginFrame() before it, the call does nothing.
void GlFrameTimings::EndFrame() {
    if (!m_inFrame) {
        return;
    }
    FinishQuery();
    glFinish();
    Charge(Now());
    m_inFrame = false;
    ++m_total.Frames;
    ++m_stretch.Frames;
}

double GlFrameTimings::Totals::Milliseconds(GlPass pass) const {
    return Frames == 0 ? 0.0 : Seconds[Index(pass)] * 1000.0 / Frames;
}

double GlFrameTimings::Totals::CpuMilliseconds(GlPass pass) const {
    return Frames == 0 ? 0.0 : CpuSeconds[Index(pass)] * 1000.0 / Frames;
}

double GlFrameTimings::Totals::PartCpuMilliseconds(GlEffectPart part) const {
    return Frames == 0 ? 0.0 : PartCpuSeconds[Index(part)] * 1000.0 / Frames;
}

double GlFrameTimings::Totals::Average(const std::array<std::uint64_t, kPassCount>& counts,
                                       GlPass pass) const {
    return Frames == 0 ? 0.0 : static_cast<double>(counts[Index(pass)]) / Frames;
}

// Starts at 0, 20 and 40 ms give two intervals and an average of 20 ms. With a single frame there
// is no interval yet and the result is 0.
double GlFrameTimings::Totals::IntervalMilliseconds() const {
    if (Intervals == 0) {
        return 0.0;
    }
    return std::chrono::duration<double>(LastFrame - FirstFrame).count() * 1000.0 / Intervals;
}

double GlFrameTimings::PassOverdraw(GlPass pass, int pixels) const {
    return pixels <= 0 ? 0.0 : m_total.Average(m_total.Fragments, pass) / pixels;
}

std::string GlFrameTimings::Report(int width, int height) const {
    return Describe(m_total, "", width, height);
}

std::string GlFrameTimings::TakeStretchReport(int width, int height) {
    std::string line = Describe(m_stretch, "the last ", width, height);
    // The next stretch takes its first start time afresh, so the gap between two stretches belongs
    // to neither: 120 frames give 119 intervals.
    m_stretch = Totals();
    return line;
}

// The shares are of the passes' summed render time, not of the interval between frames: passes of
// 6, 2, 1 and 1 ms show as 60, 20, 10 and 10 %. A sum of zero gives shares of 0 instead of a
// division by zero.
std::string GlFrameTimings::Describe(const Totals& totals, const char* span, int width, int height) const {
    double wall = 0.0;
    double cpu = 0.0;
    for (int pass = 0; pass < kPassCount; ++pass) {
        wall += totals.Milliseconds(static_cast<GlPass>(pass));
        cpu += totals.CpuMilliseconds(static_cast<GlPass>(pass));
    }
    std::string line = Format("frame timings over {0}{1} frames at {2} x {3}, a frame's render {4:f2} ms "
                              "({5:f2} ms of processor time):",
                              span, totals.Frames, width, height, wall, cpu);
    const int pixels = width * height;
    for (int pass = 0; pass < kPassCount; ++pass) {
        const auto which = static_cast<GlPass>(pass);
        const double ms = totals.Milliseconds(which);
        const double cpuMs = totals.CpuMilliseconds(which);
        line += Format("{0} {1} {2:f2} ms {3:f0} % ({4:f2} ms cpu {5:f0} %)", pass == 0 ? "" : ",",
                       kPassNames[Index(which)], ms, wall > 0.0 ? ms * 100.0 / wall : 0.0, cpuMs,
                       cpu > 0.0 ? cpuMs * 100.0 / cpu : 0.0);
        line += Format(" {0:f1} draws {1:f0} triangles", totals.Average(totals.Draws, which),
                       totals.Average(totals.Triangles, which));
        // Left out when fragments are not counted, so that a missing measurement does not read as
        // zero overdraw.
        if (m_query != 0 && pixels > 0) {
            line += Format(" {0:f2} fragments per pixel", totals.Average(totals.Fragments, which) / pixels);
        }
        // Only processor time is kept by part, so the bracket after the effects pass has no wall
        // times.
        if (which == GlPass::Effects) {
            for (int part = 0; part < kEffectPartCount; ++part) {
                const auto piece = static_cast<GlEffectPart>(part);
                line += Format("{0}{1} {2:f2} ms cpu", part == 0 ? " (" : ", ", kPartNames[Index(piece)],
                               totals.PartCpuMilliseconds(piece));
            }
            line += ")";
        }
    }
    // The interval runs from start to start and so includes time outside the passes: 20 ms reads
    // as 50 frames per second, however short the render was.
    const double interval = totals.IntervalMilliseconds();
    line += Format("; a frame every {0:f2} ms ({1:f1} per second)", interval,
                   interval > 0.0 ? 1000.0 / interval : 0.0);
    return line;
}

} // namespace platform::sdl
