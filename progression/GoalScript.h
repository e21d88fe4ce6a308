#pragma once

#include "core/EntityType.h"
#include "progression/GoalAction.h"

class Goal;

// Plays one script of a goal as a state machine: Start runs the steps at once up to the first wait that
// does not hold yet; Tick, once a frame, checks that wait and runs on through the following steps once it
// holds. The step index lives in the goal, so a script restarted from a save begins at its first step.
class GoalScript {
public:
    void Start(Goal& goal, int index);
    void Tick(Goal& goal);
    // Runs on past the running step when its event already came or its count is reached, without waiting
    // for the next frame: the city is about to be saved and left, and the save keeps no step index.
    void Settle(Goal& goal);
    void Stop() { m_running = false; }
    bool IsRunning() const { return m_running; }

private:
    void Run(Goal& goal);
    // Sets the step up; true when it is finished at once.
    bool Begin(Goal& goal, const GoalAction& step);
    // The step's check of a frame; true when it is finished.
    bool Check(Goal& goal, const GoalAction& step);
    bool CheckZoom(const GoalAction& step);
    bool CheckCameraMovement(Goal& goal);

    int m_index = 0;
    bool m_running = false;
    // The frame the running step began in: a step is not checked again in that frame.
    int m_stepFrame = -1;
    double m_wakeTime = 0.0;
    int m_recordedPopulation = 0;
    bool m_hintShown = false;
    bool m_zoomSettling = false;
    float m_lastLookDist = 0.0f;
    float m_stillTime = 0.0f;
};
