/*
 * Keeps a table of analytics services by identifier and passes each event to them in turn, within
 * the sender's call. Registration accepts just the identifiers listed by AnalyticsSupport, and
 * that list, not the table, sets the order of delivery. One dispatch state, shared by SendEvent
 * and SendLoggingEvent, decides what may go out from inside a running dispatch. Services must
 * register before events are sent, since nothing is queued for later.
 */
#include "services/AnalyticsManager.h"

#include "services/AnalyticsSupport.h"

#include <algorithm>

AnalyticsManager::AnalyticsManager() : m_validServiceIDs(AnalyticsSupport::GetValidAnalyticsServiceIDS()) {}

void AnalyticsManager::RegisterAnalyticsService(std::string_view serviceID, IVPAnalyticsService* service) {
    if (service == nullptr) {
        return;
    }
    // The list may have come back empty in the constructor, so it is asked for again; while it
    // stays empty, the check below refuses the registration.
    if (m_validServiceIDs.empty()) {
        m_validServiceIDs = AnalyticsSupport::GetValidAnalyticsServiceIDS();
    }
    if (std::find(m_validServiceIDs.begin(), m_validServiceIDs.end(), serviceID) == m_validServiceIDs.end()) {
        return;
    }
    if (!m_analyticsServices) {
        m_analyticsServices.emplace();
    }
    if (m_analyticsServices->contains(serviceID)) {
        return;
    }
    m_analyticsServices->emplace(std::string(serviceID), service);
    // From here on SendEvent no longer reports missing services: once all are withdrawn, events
    // simply reach nobody.
    m_serviceRegistered = true;
}

void AnalyticsManager::DeregisterAnalyticsService(std::string_view serviceID) {
    if (!m_analyticsServices) {
        return;
    }
    if (auto it = m_analyticsServices->find(serviceID); it != m_analyticsServices->end()) {
        m_analyticsServices->erase(it);
    }
}

// Compares addresses and never calls the service, so it can run while that service is being
// destroyed.
void AnalyticsManager::DeregisterAnalyticsService(const IVPAnalyticsService* service) {
    if (!m_analyticsServices) {
        return;
    }
    std::erase_if(*m_analyticsServices, [service](const auto& entry) { return entry.second == service; });
}

IVPAnalyticsService* AnalyticsManager::GetAnalyticsService(std::string_view serviceID) const {
    if (!m_analyticsServices) {
        return nullptr;
    }
    auto it = m_analyticsServices->find(serviceID);
    return it != m_analyticsServices->end() ? it->second : nullptr;
}

// Walks the identifier list because the map is sorted by name and would give another order.
// Identifiers without a service are skipped.
template <typename Call>
void AnalyticsManager::ForEachService(const Call& call) {
    // Looked up afresh for each identifier: a service may register or withdraw others while it sends.
    for (size_t i = 0; i < m_validServiceIDs.size(); ++i) {
        if (IVPAnalyticsService* service = GetAnalyticsService(m_validServiceIDs[i])) {
            call(*service);
        }
    }
}

void AnalyticsManager::SendEvent(std::string_view eventID, const AnalyticsEventData& eventData) {
    if (!m_serviceRegistered) {
        LoggingUtil::LogCriticalError(kNoServicesMessage, false);
        return;
    }
    if (m_dispatching != Dispatch::None) {
        DropReentrant("event", eventID);
        return;
    }
    m_dispatching = Dispatch::Event;
    ForEachService([&](IVPAnalyticsService& service) { service.SendEvent(eventID, eventData); });
    // Plain None is enough, as the check above lets nothing past in another state.
    m_dispatching = Dispatch::None;
}

void AnalyticsManager::SendCustomEvent(std::string_view eventID, const AnalyticsEventData& eventData) {
    SendEvent(eventID, eventData);
}

void AnalyticsManager::SendLoggingEvent(LoggingUtil::Levels level, std::string_view message,
                                        std::string_view callstack) {
    if (m_dispatching == Dispatch::LoggingEvent) {
        DropReentrant("logging event", message);
        return;
    }
    // A service's failure report arrives while its event is being dispatched; it goes out, and what it sends
    // in turn does not.
    const Dispatch previous = m_dispatching;
    m_dispatching = Dispatch::LoggingEvent;
    ForEachService(
        [&](IVPAnalyticsService& service) { service.SendLoggingEvent(level, message, callstack); });
    // Returns to Event when nested, so the outer event's remaining services still cannot start
    // another event.
    m_dispatching = previous;
}

void AnalyticsManager::DropReentrant(std::string_view kind, std::string_view name) {
    // Console only: a copy to the services is what is being refused here.
    LoggingUtil::LogWarning("analytics " + std::string(kind) +
                                " dropped, sent while another was being dispatched: " + std::string(name),
                            false);
}
