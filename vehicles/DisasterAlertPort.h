#pragma once

#include "platform/scene/Port.h"

#include <string_view>

class DisasterManager;

// The deferred-alert scheduler and the advisor as the disasters reach them.
class DisasterAlertPort : public platform::Port<DisasterAlertPort> {
public:
    // A disaster task of medium priority that calls DisasterManager::ScheduledDisaster once it fires; a
    // second registration while one waits is ignored.
    virtual void RegisterDisasterTask(DisasterManager& /*manager*/, float /*delay*/) {}
    // Shown at once in danger mode, without the overlay.
    virtual void ShowDangerMessage(std::string_view /*message*/, float /*seconds*/) {}

protected:
    ~DisasterAlertPort() = default;
};
