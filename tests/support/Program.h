#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

// The game program of this build: the build folder comes from the test's environment.
inline std::filesystem::path ProgramPath() {
    const char* buildDir = std::getenv("CITYBUILDER_BUILD_DIR");
    return std::filesystem::path(buildDir != nullptr ? buildDir : ".") / "app" / "citybuilder";
}

// A child process of the program with its stderr in a pipe and its stdout discarded; killed at the end
// unless it was waited for.
class Program {
public:
    // With a file-size limit the child runs as under `prlimit --fsize`: no file of it grows past the limit.
    explicit Program(const std::vector<std::string>& args,
                     std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], STDERR_FILENO);
            const int devNull = ::open("/dev/null", O_WRONLY);
            ::dup2(devNull, STDOUT_FILENO);
            ::close(fds[0]);
            if (fileSizeLimit) {
                const rlimit limit{*fileSizeLimit, *fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<std::string> argv = {ProgramPath().string()};
            argv.insert(argv.end(), args.begin(), args.end());
            std::vector<char*> pointers;
            for (std::string& arg : argv) {
                pointers.push_back(arg.data());
            }
            pointers.push_back(nullptr);
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        m_stderr = fds[0];
    }
    ~Program() {
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            Wait();
        }
        if (m_stderr >= 0) {
            ::close(m_stderr);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Reads stderr until a line contains the text; false at the end of the output.
    bool WaitForLine(std::string_view prefix) {
        std::string line;
        char c = 0;
        while (::read(m_stderr, &c, 1) == 1) {
            m_output.push_back(c);
            if (c != '\n') {
                line.push_back(c);
                continue;
            }
            if (line.find(prefix) != std::string::npos) {
                return true;
            }
            line.clear();
        }
        return false;
    }
    // Reads the rest of stderr and waits for the exit code (-1 after a signal).
    int Finish() {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_stderr, buffer, sizeof buffer)) > 0) {
            m_output.append(buffer, static_cast<size_t>(n));
        }
        return Wait();
    }
    void Kill() { Signal(SIGKILL); }
    void Signal(int signal) { ::kill(m_pid, signal); }
    int Wait() {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_stderr = -1;
    bool m_waited = false;
    std::string m_output;
};

} // namespace test_support
