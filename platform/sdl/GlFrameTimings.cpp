#include "platform/sdl/GlFrameTimings.h"

#include "platform/text/Format.h"

#include <ctime>

#include <epoxy/gl.h>

namespace platform::sdl {

namespace {

constexpr std::array<const char*, GlFrameTimings::kPassCount> kPassNames = {"world", "effects", "ui",
                                                                            "present"};

} // namespace

GlFrameTimings::GlFrameTimings(std::function<std::uint64_t()> drawCalls, bool countFragments)
    : m_drawCalls(std::move(drawCalls)) {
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

void GlFrameTimings::FinishQuery() {
    if (!m_queryRunning) {
        return;
    }
    glEndQuery(GL_SAMPLES_PASSED);
    m_queryRunning = false;
    GLuint64 samples = 0;
    glGetQueryObjectui64v(m_query, GL_QUERY_RESULT, &samples);
    m_fragments[static_cast<size_t>(m_current)] += samples;
}

GlFrameTimings::Mark GlFrameTimings::Now() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return {std::chrono::steady_clock::now(), static_cast<double>(cpu.tv_sec) + cpu.tv_nsec * 1e-9};
}

void GlFrameTimings::BeginFrame() {
    glFinish();
    m_mark = Now();
    if (m_frames == 0) {
        m_firstFrame = m_mark.Wall;
    } else {
        m_lastFrame = m_mark.Wall;
        m_intervals = m_frames;
    }
    m_current = GlPass::World;
    m_inFrame = true;
    m_drawMark = m_drawCalls ? m_drawCalls() : 0;
    StartQuery();
}

void GlFrameTimings::Charge(const Mark& now) {
    const auto pass = static_cast<size_t>(m_current);
    m_seconds[pass] += std::chrono::duration<double>(now.Wall - m_mark.Wall).count();
    m_cpuSeconds[pass] += now.Cpu - m_mark.Cpu;
    m_mark = now;
    const std::uint64_t draws = m_drawCalls ? m_drawCalls() : 0;
    m_draws[pass] += draws - m_drawMark;
    m_drawMark = draws;
}

void GlFrameTimings::Switch(GlPass pass) {
    if (!m_inFrame || pass == m_current) {
        return;
    }
    FinishQuery();
    glFinish();
    Charge(Now());
    m_current = pass;
    StartQuery();
}

void GlFrameTimings::EndFrame() {
    if (!m_inFrame) {
        return;
    }
    FinishQuery();
    glFinish();
    Charge(Now());
    m_inFrame = false;
    ++m_frames;
}

double GlFrameTimings::PassMilliseconds(GlPass pass) const {
    return m_frames == 0 ? 0.0 : m_seconds[static_cast<size_t>(pass)] * 1000.0 / m_frames;
}

double GlFrameTimings::PassCpuMilliseconds(GlPass pass) const {
    return m_frames == 0 ? 0.0 : m_cpuSeconds[static_cast<size_t>(pass)] * 1000.0 / m_frames;
}

double GlFrameTimings::PassDraws(GlPass pass) const {
    return m_frames == 0 ? 0.0 : static_cast<double>(m_draws[static_cast<size_t>(pass)]) / m_frames;
}

double GlFrameTimings::PassOverdraw(GlPass pass, int pixels) const {
    if (m_frames == 0 || pixels <= 0) {
        return 0.0;
    }
    return static_cast<double>(m_fragments[static_cast<size_t>(pass)]) / m_frames / pixels;
}

double GlFrameTimings::IntervalMilliseconds() const {
    if (m_intervals == 0) {
        return 0.0;
    }
    return std::chrono::duration<double>(m_lastFrame - m_firstFrame).count() * 1000.0 / m_intervals;
}

std::string GlFrameTimings::Report(int width, int height) const {
    double wall = 0.0;
    double cpu = 0.0;
    for (int pass = 0; pass < kPassCount; ++pass) {
        wall += PassMilliseconds(static_cast<GlPass>(pass));
        cpu += PassCpuMilliseconds(static_cast<GlPass>(pass));
    }
    std::string line = Format("frame timings over {0} frames at {1} x {2}, a frame's render {3:f2} ms "
                              "({4:f2} ms of processor time):",
                              m_frames, width, height, wall, cpu);
    for (int pass = 0; pass < kPassCount; ++pass) {
        const double ms = PassMilliseconds(static_cast<GlPass>(pass));
        const double cpuMs = PassCpuMilliseconds(static_cast<GlPass>(pass));
        line += Format("{0} {1} {2:f2} ms {3:f0} % ({4:f2} ms cpu {5:f0} %)", pass == 0 ? "" : ",",
                       kPassNames[static_cast<size_t>(pass)], ms, wall > 0.0 ? ms * 100.0 / wall : 0.0, cpuMs,
                       cpu > 0.0 ? cpuMs * 100.0 / cpu : 0.0);
        line += Format(" {0:f1} draws", PassDraws(static_cast<GlPass>(pass)));
        if (m_query != 0) {
            line += Format(" {0:f2} fragments per pixel",
                           PassOverdraw(static_cast<GlPass>(pass), width * height));
        }
    }
    const double interval = IntervalMilliseconds();
    line += Format("; a frame every {0:f2} ms ({1:f1} per second)", interval,
                   interval > 0.0 ? 1000.0 / interval : 0.0);
    return line;
}

} // namespace platform::sdl
