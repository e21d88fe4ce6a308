#pragma once

#include "core/WRPType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/SceneSingleton.h"

#include <vector>

class Vehicle;

// The city-wide commute clock: every m_secondsBetweenCommutes seconds of city life time it moves to the next
// target of m_commuteCycle and sends every commuter there. A scene singleton.
class CommuteManager : public platform::SceneSingleton<CommuteManager, platform::Component> {
public:
    // Raised when the camera sequence of a leaving citizen ends.
    static inline platform::Event<> OnCitizenLeft;

    std::vector<WRPType> m_commuteCycle = {WRPType::Work, WRPType::Rest, WRPType::Play};
    int m_secondsBetweenCommutes = 15;
    float m_happinessIncreaseRate = 0.05f;
    float m_happinessDecreaseRate = 0.05f;

    WRPType GlobalCommuteTarget() const { return m_currentCommuteTarget; }
    double SecsUntilCommute() const { return m_secsUntilCommute; }
    bool IsCommuteTimerEnabled() const { return m_commuteTimerEnabled; }
    double TimeOfNextCommute() const { return m_timeOfNextCommute; }

    // Logs "commute timer enabled = True|False"; switching on schedules the next commute a full interval
    // ahead.
    void EnableCommuteTimer(bool enabled);
    void SetNextCommuteTime(float secondsUntilCommute);
    // With the clock running, the next commute starts at the next per-frame step.
    void StartCommute();
    void BringForwardCommuteTime(int seconds);
    void SetCommuteTarget(WRPType type);
    void StartNextCommute();
    void VehicleEnteredCity();
    void CommuterLeaving(Vehicle* commuter);
    // The next commute goes to the first entry of the cycle.
    void Reset();

protected:
    void Start() override;
    void Update() override;

private:
    double m_timeOfNextCommute = 0.0;
    double m_secsUntilCommute = 0.0;
    bool m_startCommuteNow = false;
    bool m_commuteTimerEnabled = false;
    int m_commuteCycleIndex = 0;
    WRPType m_currentCommuteTarget = WRPType::Rest;
};
