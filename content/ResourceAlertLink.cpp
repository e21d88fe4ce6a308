/*
 * Implements the resource alert port by passing each call to the singleton that handles it: the
 * HUD assistant for dips, clears and messages, the scheduler for the timed callback. Each method
 * looks for its singletons at the moment of the call, so a call made while one is absent is
 * dropped, not kept for later.
 */
#include "content/ResourceAlertLink.h"

#include "game/Scheduler.h"
#include "hud/HUDAssistant.h"

void ResourceAlertLink::OnResourceDipped(Resource::AlertType alert) {
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->OnResourceDipped(alert);
    }
}

void ResourceAlertLink::ClearAlert(Resource::AlertType alert) {
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->ClearAlert(alert);
    }
}

void ResourceAlertLink::QueueAlertMessage(std::string_view message, bool warning, Resource::AlertType alert,
                                          float seconds) {
    if (HUDAssistant::Instance != nullptr) {
        const auto mode = warning ? HUDAssistant::Mode::Warning : HUDAssistant::Mode::Tip;
        HUDAssistant::Instance->QueueMessage(message, mode, alert, seconds, HUDAssistant::Overlay::Without);
    }
}

void ResourceAlertLink::RegisterAlertCallback(float delay) {
    if (Scheduler::Instance != nullptr && Resource::Instance != nullptr) {
        Scheduler::Instance->RegisterTask(Scheduler::TaskType::AdvisorAlert, Resource::Instance,
                                          &Resource::AlertCallback, delay, Scheduler::Priority::Medium);
    }
}

// The task is identified by object and member function, so both must match what
// RegisterAlertCallback passed.
void ResourceAlertLink::RemoveAlertCallback() {
    if (Scheduler::Instance != nullptr && Resource::Instance != nullptr) {
        Scheduler::Instance->RemoveTask(Resource::Instance, &Resource::AlertCallback);
    }
}
