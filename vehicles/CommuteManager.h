#pragma once

#include "core/WRPType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Sprite.h"

#include <vector>

class Vehicle;

namespace platform {
class Text;
}

// The city-wide commute clock: every m_secondsBetweenCommutes seconds of city life time it moves to the next
// target of m_commuteCycle and sends every commuter there. Also holds the citizens' happiness rates and
// status icons, and follows a leaving citizen's car with the camera. A scene singleton.
class CommuteManager : public platform::SceneSingleton<CommuteManager, platform::Component> {
public:
    // The icons of the citizens' thought bubbles and moods.
    struct StatusSprites {
        platform::SpritePtr NeedHouse;
        platform::SpritePtr NeedWork;
        platform::SpritePtr NeedLeisure;
        platform::SpritePtr BrokenRoad;
        platform::SpritePtr NoPowerAtTarget;
        platform::SpritePtr NoFood;
        platform::SpritePtr SuperHappy;
        platform::SpritePtr Happy;
        platform::SpritePtr Neutral;
        platform::SpritePtr Sad;
    };

    static inline const std::vector<WRPType> kDefaultCycle = {WRPType::Work, WRPType::Play, WRPType::Rest};

    // Raised when the camera sequence of a leaving citizen ends.
    static inline platform::Event<> OnCitizenLeft;

    // Must hold at least one entry; an empty cycle is replaced by kDefaultCycle at start-up (logged).
    std::vector<WRPType> m_commuteCycle = kDefaultCycle;
    int m_secondsBetweenCommutes = 15;
    float m_happinessIncreaseRate = 0.05f;
    float m_happinessDecreaseRate = 0.05f;
    StatusSprites m_statusSprites;
    // The HUD countdown and the line naming the new target; either may be absent.
    platform::Ref<platform::Text> m_timerText;
    platform::Ref<platform::Text> m_hudTimeOfDay_Alt;

    WRPType GlobalCommuteTarget() const { return m_currentCommuteTarget; }
    double SecsUntilCommute() const { return m_secsUntilCommute; }
    bool IsCommuteTimerEnabled() const { return m_commuteTimerEnabled; }
    double TimeOfNextCommute() const { return m_timeOfNextCommute; }
    // The phrase the HUD shows for a new target.
    static const char* TargetPhrase(WRPType type);

    // Logs "commute timer enabled = True|False"; switching on schedules the next commute a full interval
    // ahead.
    void EnableCommuteTimer(bool enabled);
    void SetNextCommuteTime(float secondsUntilCommute);
    // With the clock running, the next commute starts at the next per-frame step.
    void StartCommute();
    void BringForwardCommuteTime(int seconds);
    void SetCommuteTarget(WRPType type);
    void StartNextCommute();
    // Every commuter gets a happiness boost a moment later.
    void VehicleEnteredCity();
    // Follows the leaving car with the camera until it leaves the play grid, then raises OnCitizenLeft.
    // A second citizen leaving takes the camera over; only the last sequence raises the event.
    void CommuterLeaving(Vehicle* commuter);
    bool IsCitizenLeavingSequenceRunning() const;
    // The next commute goes to the first entry of the cycle.
    void Reset();

    // Test operations for debug controls.
    void SpawnCar();
    void Spawn10Cars();
    void DestroyAllCars();
    void AutoCommute(bool on) { EnableCommuteTimer(on); }

protected:
    void Start() override;
    void Update() override;

private:
    platform::Routine CitizenLeaving(platform::Ref<Vehicle> commuter);
    void ShowCountdown();

    double m_timeOfNextCommute = 0.0;
    double m_secsUntilCommute = 0.0;
    bool m_startCommuteNow = false;
    bool m_commuteTimerEnabled = false;
    int m_commuteCycleIndex = 0;
    WRPType m_currentCommuteTarget = WRPType::Rest;
    platform::RoutineHandle m_citizenLeavingRoutine;
};
