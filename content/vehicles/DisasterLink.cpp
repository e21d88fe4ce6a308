/*
 * Forwards the disaster manager's attack task to the scheduler and its warning text to the
 * advisor, looking up each singleton at the moment of the call and doing nothing when it is null.
 */
#include "content/vehicles/DisasterLink.h"

#include "game/Scheduler.h"
#include "hud/HUDAssistant.h"
#include "vehicles/DisasterManager.h"

void DisasterLink::RegisterDisasterTask(DisasterManager& manager, float delay) {
    // Without a scheduler the request is dropped, not kept for later.
    if (Scheduler::Instance != nullptr) {
        Scheduler::Instance->RegisterTask(Scheduler::TaskType::Disaster, &manager,
                                          &DisasterManager::ScheduledDisaster, delay,
                                          Scheduler::Priority::Medium);
    }
}

void DisasterLink::ShowDangerMessage(std::string_view message, float seconds) {
    if (HUDAssistant::Instance != nullptr) {
        HUDAssistant::Instance->ShowMessageNow(message, HUDAssistant::Mode::Danger,
                                               HUDAssistant::Alignment::Top, nullptr, seconds,
                                               HUDAssistant::Overlay::Without);
    }
}
