/*
 * Awake registers the service and OnDestroy withdraws it through the same object's
 * IVPAnalyticsService base pointer.
 */
#include "services/AbstractVPAnalyticsService.h"

#include "services/AnalyticsManager.h"

void AbstractVPAnalyticsService::Awake() {
    RegisterAnalyticsService();
}

void AbstractVPAnalyticsService::OnDestroy() {
    AnalyticsManager::Instance().DeregisterAnalyticsService(static_cast<const IVPAnalyticsService*>(this));
}
