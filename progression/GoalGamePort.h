#pragma once

#include "platform/math/Vector3.h"
#include "platform/scene/Port.h"

#include <optional>

class GoalSlotAlert;

// What the goal manager asks of the game controller: the deferred goal alerts of the scheduler, the city
// level, and where the camera looks. The game implements it.
class GoalGamePort : public platform::Port<GoalGamePort> {
public:
    struct CameraView {
        platform::Vector3 GroundPoint;
        platform::Vector3 CameraPosition;
    };

    // A goal-alert task of high priority, delay 0, that calls the alert's `Fire` once the scheduler lets it.
    // A second request for the same alert while one waits is ignored.
    virtual void ScheduleGoalAlert(GoalSlotAlert& /*alert*/) {}
    virtual void CancelGoalAlert(GoalSlotAlert& /*alert*/) {}
    virtual void SetGameLevel(int /*level*/) {}
    // Where the main camera's forward ray meets the ground; none without a camera.
    virtual std::optional<CameraView> CameraGroundView() const { return std::nullopt; }

protected:
    ~GoalGamePort() = default;
};
