#pragma once

#include <string>

#include <sys/types.h>

namespace platform::testing {

// An X display for windowed tests: the one in DISPLAY, else a private Xvfb on a display number it picks
// itself, stopped again on destruction. It also sets the rasteriser up for tests: one drawing thread and no
// shader cache on disk.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Available() const { return m_available; }
    // Why there is no display, for the skip message.
    const std::string& Problem() const { return m_problem; }

private:
    bool Start();

    pid_t m_server = -1;
    bool m_available = false;
    std::string m_problem;
};

} // namespace platform::testing
