/*
 * Runs an envelope on its own clock and turns elapsed time into an output from 0 to 1. Each Tick
 * adds the frame time, closes the loop if its end was reached, checks the custom time, then
 * derives stage and output. A negative stage means stopped, and Init leaves it so: a Play call
 * must follow before Tick has any effect. Settings given to InitAtNextLoop wait in a second set of
 * fields until EndLoop copies them.
 */
#include "core/PasrTimer.h"

#include "platform/math/Mathf.h"

namespace {

// A stage of no length yields 0 instead of dividing by zero.
float Ratio(float numerator, float length) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    return platform::Mathf::Clamp01(numerator / length);
}

} // namespace

PasrTimer::PasrTimer(float pause, float attack, float sustain, float release, float customValue,
                     float customCallbackTime) {
    Init(pause, attack, sustain, release, customValue, customCallbackTime);
}

void PasrTimer::Init(float pause, float attack, float sustain, float release, float customValue,
                     float customCallbackTime) {
    // Stage times are stored as cumulative ends: lengths 1, 1, 1 and 2 become 1, 2, 3 and 5.
    m_stageTime0 = pause;
    m_stageTime1 = pause + attack;
    m_stageTime2 = m_stageTime1 + sustain;
    m_stageTime3 = m_stageTime2 + release;
    m_customValue = customValue;
    m_customTime = customCallbackTime;
    m_newSettingsAvailable = false;
    m_stage = -1;
    m_output = 0.0f;
    m_reachedCustomTime = false;
}

void PasrTimer::InitAtNextLoop(float pause, float attack, float sustain, float release, float customValue,
                               float customCallbackTime) {
    m_newStageTime0 = pause;
    m_newStageTime1 = pause + attack;
    m_newStageTime2 = m_newStageTime1 + sustain;
    m_newStageTime3 = m_newStageTime2 + release;
    m_newCustomValue = customValue;
    m_newCustomTime = customCallbackTime;
    m_newSettingsAvailable = true;
}

void PasrTimer::PlayOnce() {
    Play(true);
}

void PasrTimer::PlayLooped() {
    Play(false);
}

void PasrTimer::Play(bool stopAtNextLoop) {
    m_output = 0.0f;
    // Any stage from 0 up counts as running; UpdateStage finds the real one on the next tick.
    m_stage = 0;
    m_timer = 0.0f;
    m_reachedCustomTime = false;
    m_stopAtNextLoop = stopAtNextLoop;
}

void PasrTimer::Stop() {
    m_stage = -1;
}

void PasrTimer::StopAndReset() {
    m_stage = -1;
    m_output = 0.0f;
    m_reachedCustomTime = false;
}

void PasrTimer::StopAtNextLoop() {
    m_stopAtNextLoop = true;
}

float PasrTimer::Tick(float deltaTime) {
    if (IsStopped()) {
        return m_output;
    }
    m_timer += deltaTime;
    if (m_timer >= m_stageTime3) {
        EndLoop();
    }
    if (!m_reachedCustomTime && m_timer >= m_customTime) {
        m_reachedCustomTime = true;
        CustomCallback.Raise();
    }
    // EndLoop or a callback may have stopped the timer, and UpdateStage would set it running
    // again.
    if (IsStopped()) {
        return m_output;
    }
    UpdateStage();
    return m_output;
}

void PasrTimer::EndLoop() {
    if (m_stopAtNextLoop) {
        m_stage = -1;
        m_output = 0.0f;
        m_timer = m_stageTime3;
    } else {
        // Carries the overshoot into the next loop: 5.1 in a loop of 5 continues at 0.1. It must
        // use the old length, so it comes before the waiting settings are copied.
        m_timer -= m_stageTime3;
    }
    m_reachedCustomTime = false;
    if (m_newSettingsAvailable) {
        m_stageTime0 = m_newStageTime0;
        m_stageTime1 = m_newStageTime1;
        m_stageTime2 = m_newStageTime2;
        m_stageTime3 = m_newStageTime3;
        m_customValue = m_newCustomValue;
        m_customTime = m_newCustomTime;
        m_newSettingsAvailable = false;
    }
    // Raised last, so a handler can queue new settings or restart the timer without EndLoop
    // overwriting that.
    EndLoopCallback.Raise();
}

void PasrTimer::UpdateStage() {
    const int previousStage = m_stage;
    if (m_timer <= m_stageTime0) {
        m_stage = 0;
        m_output = 0.0f;
        return;
    }
    if (m_timer < m_stageTime1) {
        m_stage = 1;
        // The first tick of a loop without pause comes straight from the release of the last one.
        m_output = previousStage == 3 ? 0.0f : Ratio(m_timer - m_stageTime0, m_stageTime1 - m_stageTime0);
        return;
    }
    // Tests the stage before this tick, so a long tick that jumps from the pause straight into the
    // release still raises the callback.
    if (previousStage == 0 || previousStage == 1) {
        MidLoopCallback.Raise();
    }
    if (m_timer <= m_stageTime2) {
        m_stage = 2;
        m_output = 1.0f;
        return;
    }
    m_stage = 3;
    // Counts down to the loop end: with ends 3 and 5, time 4 gives (5 - 4) / (5 - 3) = 0.5.
    m_output = Ratio(m_stageTime3 - m_timer, m_stageTime3 - m_stageTime2);
}
