#include "support/window/XvfbDisplay.h"

#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::testing {

namespace {

constexpr int kStartTimeoutMilliseconds = 15000;

// Reads the display number Xvfb writes once it accepts connections; -1 when it dies or takes too long.
int ReadDisplayNumber(int fd) {
    std::string digits;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, kStartTimeoutMilliseconds) <= 0) {
            return -1;
        }
        char c = 0;
        if (read(fd, &c, 1) != 1) {
            return -1;
        }
        if (c == '\n') {
            return digits.empty() ? -1 : std::atoi(digits.c_str());
        }
        digits += c;
    }
}

} // namespace

XvfbDisplay::XvfbDisplay() {
    // The software rasteriser's worker and shader-cache threads can still be winding down when
    // LeakSanitizer stops the world at exit, which crashes its tracer; the test windows are small enough
    // for one drawing thread.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
        m_available = true;
        return;
    }
    if (access("/usr/bin/Xvfb", X_OK) != 0) {
        m_problem = "no X display: DISPLAY is unset and /usr/bin/Xvfb is not installed";
        return;
    }
    m_available = Start();
}

bool XvfbDisplay::Start() {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        m_problem = "no X display: cannot make a pipe for Xvfb";
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        m_problem = "no X display: cannot start Xvfb";
        return false;
    }
    if (child == 0) {
        close(pipe[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // The server picks a free display number itself, so parallel test processes never collide.
        const std::string fd = std::to_string(pipe[1]);
        execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
              "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe[1]);
    const int display = ReadDisplayNumber(pipe[0]);
    close(pipe[0]);
    if (display < 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        m_problem = "no X display: Xvfb did not start";
        return false;
    }
    m_server = child;
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    return true;
}

XvfbDisplay::~XvfbDisplay() {
    if (m_server <= 0) {
        return;
    }
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
    unsetenv("DISPLAY");
}

} // namespace platform::testing
