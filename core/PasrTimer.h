#pragma once

#include "platform/scene/Event.h"

// A pause/attack/sustain/release envelope: the output rises from 0 to 1, holds and falls back to 0, once or
// in a loop. The owner ticks it with its frame time and uses the output as an animation weight.
class PasrTimer {
public:
    PasrTimer() = default;
    PasrTimer(float pause, float attack, float sustain, float release, float customValue = 0.0f,
              float customCallbackTime = -1.0f);

    // Replaces the envelope and stops the timer; waiting settings are dropped.
    void Init(float pause, float attack, float sustain, float release, float customValue = 0.0f,
              float customCallbackTime = -1.0f);
    // Replaces the envelope when the current loop ends, without interrupting it.
    void InitAtNextLoop(float pause, float attack, float sustain, float release, float customValue = 0.0f,
                        float customCallbackTime = -1.0f);

    void PlayOnce();
    void PlayLooped();
    // Stops; the output keeps its last value.
    void Stop();
    void StopAndReset();
    void StopAtNextLoop();

    float Tick(float deltaTime);

    float Output() const { return m_output; }
    float CustomValue() const { return m_customValue; }
    bool IsStopped() const { return m_stage < 0; }
    float TotalTime() const { return m_stageTime3; }
    // Share of the current loop done; 0 for an envelope of no length.
    float Progress() const { return m_stageTime3 > 0.0f ? m_timer / m_stageTime3 : 0.0f; }

    // Once per loop, in the first tick past the attack.
    platform::Event<> MidLoopCallback;
    // Once per loop end, after waiting settings have been applied.
    platform::Event<> EndLoopCallback;
    // Once per loop, in the first tick at or past the custom time.
    platform::Event<> CustomCallback;

private:
    void Play(bool stopAtNextLoop);
    void EndLoop();
    void UpdateStage();

    float m_stageTime0 = 0.0f;
    float m_stageTime1 = 0.0f;
    float m_stageTime2 = 0.0f;
    float m_stageTime3 = 0.0f;
    int m_stage = -1;
    float m_timer = 0.0f;
    float m_customValue = 0.0f;
    float m_customTime = -1.0f;
    bool m_reachedCustomTime = false;
    float m_output = 0.0f;
    bool m_stopAtNextLoop = false;
    float m_newStageTime0 = 0.0f;
    float m_newStageTime1 = 0.0f;
    float m_newStageTime2 = 0.0f;
    float m_newStageTime3 = 0.0f;
    float m_newCustomValue = 0.0f;
    float m_newCustomTime = -1.0f;
    bool m_newSettingsAvailable = false;
};
