/*
 * Decides after each frame whether the run goes on, quits or has timed out.
 */
#include "app/RunLimits.h"

RunLimits::RunLimits(const Options& options)
    : m_frames(options.Frames), m_needsEntry(options.Slot.has_value()), m_timeout(options.SlotTimeout) {}

RunLimits::Verdict RunLimits::AfterFrame(bool entered, double realSeconds) {
    if (IsWaitingForEntry()) {
        if (!entered)
            return realSeconds >= m_timeout ? Verdict::TimedOut : Verdict::Continue;
        m_entered = true;
        // The entering frame is not counted: with 2 frames, Quit comes on the second call after
        // this one.
        return m_frames && *m_frames == 0 ? Verdict::Quit : Verdict::Continue;
    }
    if (m_frames && ++m_framesCounted >= *m_frames)
        return Verdict::Quit;
    return Verdict::Continue;
}
