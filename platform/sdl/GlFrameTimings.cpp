#include "platform/sdl/GlFrameTimings.h"

#include "platform/text/Format.h"

#include <epoxy/gl.h>

namespace platform::sdl {

namespace {

constexpr std::array<const char*, GlFrameTimings::kPassCount> kPassNames = {"world", "effects", "ui",
                                                                            "present"};

} // namespace

void GlFrameTimings::BeginFrame() {
    glFinish();
    m_mark = Clock::now();
    if (m_frames == 0) {
        m_firstFrame = m_mark;
    } else {
        m_lastFrame = m_mark;
        m_intervals = m_frames;
    }
    m_current = GlPass::World;
    m_inFrame = true;
}

void GlFrameTimings::Charge(Clock::time_point now) {
    m_seconds[static_cast<size_t>(m_current)] += std::chrono::duration<double>(now - m_mark).count();
    m_mark = now;
}

void GlFrameTimings::Switch(GlPass pass) {
    if (!m_inFrame || pass == m_current) {
        return;
    }
    glFinish();
    Charge(Clock::now());
    m_current = pass;
}

void GlFrameTimings::EndFrame() {
    if (!m_inFrame) {
        return;
    }
    glFinish();
    Charge(Clock::now());
    m_inFrame = false;
    ++m_frames;
}

double GlFrameTimings::PassMilliseconds(GlPass pass) const {
    return m_frames == 0 ? 0.0 : m_seconds[static_cast<size_t>(pass)] * 1000.0 / m_frames;
}

double GlFrameTimings::IntervalMilliseconds() const {
    if (m_intervals == 0) {
        return 0.0;
    }
    return std::chrono::duration<double>(m_lastFrame - m_firstFrame).count() * 1000.0 / m_intervals;
}

std::string GlFrameTimings::Report(int width, int height) const {
    double render = 0.0;
    for (int pass = 0; pass < kPassCount; ++pass) {
        render += PassMilliseconds(static_cast<GlPass>(pass));
    }
    std::string line = Format("frame timings over {0} frames at {1} x {2}: render {3:f2} ms a frame (",
                              m_frames, width, height, render);
    for (int pass = 0; pass < kPassCount; ++pass) {
        const double ms = PassMilliseconds(static_cast<GlPass>(pass));
        line += Format("{0}{1} {2:f2} ms {3:f0} %", pass == 0 ? "" : ", ",
                       kPassNames[static_cast<size_t>(pass)], ms, render > 0.0 ? ms * 100.0 / render : 0.0);
    }
    const double interval = IntervalMilliseconds();
    line += Format("); a frame every {0:f2} ms ({1:f1} per second)", interval,
                   interval > 0.0 ? 1000.0 / interval : 0.0);
    return line;
}

} // namespace platform::sdl
