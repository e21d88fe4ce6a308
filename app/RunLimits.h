#pragma once

#include "app/Options.h"

#include <cstdint>
#include <optional>

// When a command-line run ends by itself. --frames counts the frames after the --slot city was entered
// (from the start without --slot), so a slow time server cannot eat the frames meant for the city; a
// --slot entry that has not happened within the time-out fails the run.
class RunLimits {
public:
    enum class Verdict { Continue, Quit, TimedOut };

    explicit RunLimits(const Options& options);

    // After every frame: `entered` tells whether the --slot city runs, `realSeconds` is the real time
    // since the run started.
    Verdict AfterFrame(bool entered, double realSeconds);
    bool IsWaitingForEntry() const { return m_needsEntry && !m_entered; }
    double Timeout() const { return m_timeout; }

private:
    std::optional<int64_t> m_frames;
    bool m_needsEntry = false;
    bool m_entered = false;
    double m_timeout = 0.0;
    int64_t m_framesCounted = 0;
};
